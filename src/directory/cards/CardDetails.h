// SPDX-License-Identifier: MIT
#pragma once
// What a card's body shows below its head: the organisation's addresses with their rubrics
// and phones, read with the three card statements when the card is opened (one rubric and
// one phone statement per address). Texts are CP1251.
#include "directory/DataBase.h"
#include "platform/Result.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kalvor::firmlist {

struct CardPhone {
    std::string number;
    bool fax = false;
    std::string owner;
};

struct CardAddress {
    std::int64_t id = 0;
    std::string street, house, office;
    std::vector<std::string> rubrics;
    std::vector<CardPhone> phones;
};

namespace card_sql {
std::string addresses(std::int64_t contactId);
std::string rubrics(std::int64_t addressId);
std::string phones(std::int64_t addressId);
} // namespace card_sql

// Runs the statements through the data module's SQuery, RubricQuery and PhoneQuery.
Result<std::vector<CardAddress>> fetchCardAddresses(directory::TDataBase& db,
                                                    std::int64_t contactId);

} // namespace kalvor::firmlist
