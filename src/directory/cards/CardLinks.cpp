// SPDX-License-Identifier: MIT
#include "directory/cards/CardLinks.h"

#include "platform/Cp1251.h"

namespace kalvor::firmlist {
namespace {

bool unreserved(unsigned char c) {
    // Only these ASCII characters stay as they are; every other byte, each CP1251 letter above 127
    // included, is escaped.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

} // namespace

std::string percentEncode(std::string_view bytes) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (char ch : bytes) {
        auto c = static_cast<unsigned char>(ch);
        if (unreserved(c)) {
            out.push_back(ch);
        } else {
            out.push_back('%');
            // Upper-case hex of the byte: a space becomes %20 and byte 0xC0 becomes %C0.
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}

std::string percentDecode(std::string_view t) {
    std::string out;
    for (std::size_t i = 0; i < t.size(); ++i) {
        // A '%' not followed by two hex digits stays literal: "%zz" and a trailing "%4" pass
        // through unchanged; lower-case digits are accepted too.
        if (t[i] == '%' && i + 2 < t.size()) {
            int hi = hexValue(t[i + 1]), lo = hexValue(t[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out.push_back(static_cast<char>(hi * 16 + lo));
                i += 2;
                continue;
            }
        }
        out.push_back(t[i]);
    }
    return out;
}

std::string rubricLink(std::string_view rubricName) {
    return "rubric:" + percentEncode(rubricName);
}

std::string addressLink(std::string_view street, std::string_view house) {
    // A '|' inside street or house is escaped as %7C, so the first bar in the value is always the
    // separator.
    return "address:" + percentEncode(street) + "|" + percentEncode(house);
}

std::string stationLink(std::string_view street, std::string_view house) {
    return "station:" + percentEncode(street) + "|" + percentEncode(house);
}

CardLink splitLink(std::string_view href) {
    auto colon = href.find(':');
    // Without a colon the scheme is empty and the whole href becomes the value; the split is at
    // the first colon, and encoded values contain no ':' since it is escaped as %3A.
    if (colon == std::string_view::npos) return {{}, std::string(href)};
    return {std::string(href.substr(0, colon)), std::string(href.substr(colon + 1))};
}

std::string rubricOfLink(std::string_view value) {
    std::string name = percentDecode(value);
    // Only a decoded name equal to this one rubric name gets a leading space; every other name is
    // returned as decoded.
    if (name == cp1251::fromUtf8("Скидки с Калвором")) name.insert(name.begin(), ' ');
    return name;
}

StreetHouse streetHouseOfLink(std::string_view value) {
    auto bar = value.find('|');
    // A value without a bar is all street, with an empty house.
    if (bar == std::string_view::npos) return {percentDecode(value), {}};
    return {percentDecode(value.substr(0, bar)), percentDecode(value.substr(bar + 1))};
}

} // namespace kalvor::firmlist
