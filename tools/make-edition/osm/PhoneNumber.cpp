// SPDX-License-Identifier: MIT
#include "osm/PhoneNumber.h"

#include "platform/Cp1251.h"

namespace kalvor::osm {
namespace {

// Only spaces and tabs are trimmed; a value that is all blanks gives an empty string.
std::string trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return std::string(s.substr(first, s.find_last_not_of(" \t") - first + 1));
}

// The local digits of a number of the city, or empty when it is not one.
std::string localDigits(const std::string& number, std::string_view areaCode) {
    // Digits are collected and only the separators space, '-', '(', ')', '+' and '.' are skipped;
    // any other character means the number is not plain and is kept as written.
    std::string digits;
    for (char c : number) {
        if (c >= '0' && c <= '9')
            digits += c;
        else if (c != ' ' && c != '-' && c != '(' && c != ')' && c != '+' && c != '.')
            return {}; // letters, commas, extensions: not a plain number
    }
    // Example: the area code "8442" leaves 6 local digits. Area codes longer than 5 digits are
    // refused.
    const std::size_t localSize = 10 - areaCode.size(); // Russian numbers have ten digits
    if (areaCode.empty() || localSize < 5) return {};
    // A bare local number: "52-65-63" has 6 digits and no '+', so it gives "526563".
    if (digits.size() == localSize && number.find('+') == std::string::npos) return digits;
    std::string national;
    // Example: "+7 (8442) 52-65-63" gives the 11 digits 78442526563, whose leading 7 is dropped to
    // give 8442526563; the area code matches, so the result is "526563".
    if (digits.size() == 11 && (digits[0] == '7' || digits[0] == '8'))
        national = digits.substr(1);
    else if (digits.size() == 10 && number.find('+') == std::string::npos)
        national = digits;
    if (national.size() == 10 && national.compare(0, areaCode.size(), areaCode) == 0)
        return national.substr(areaCode.size());
    return {};
}

} // namespace

std::vector<std::string> directoryPhones(std::string_view osmUtf8, std::string_view areaCode) {
    std::vector<std::string> out;
    std::size_t start = 0;
    // The loop runs while `start <= size`, so the piece after the last ';' is read too; empty
    // pieces, as in "a;;b", are skipped.
    while (start <= osmUtf8.size()) {
        std::size_t end = osmUtf8.find(';', start);
        if (end == std::string_view::npos) end = osmUtf8.size();
        const std::string number = trim(osmUtf8.substr(start, end - start));
        start = end + 1;
        if (number.empty()) continue;
        const std::string local = localDigits(number, areaCode);
        out.push_back(local.empty() ? cp1251::fromUtf8(number) : local);
    }
    return out;
}

} // namespace kalvor::osm
