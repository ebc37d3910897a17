// SPDX-License-Identifier: MIT
#pragma once
// The text "Копировать в буфер" puts on the clipboard for a card: each row's markup with
// paragraph starts turned into line breaks, non-breaking spaces into spaces, all other markup
// removed and entities decoded, the link texts "Посмотреть статью", "Ближайшая остановка" and
// "Нашли ошибку? Сообщите нам." removed, each line trimmed and lines left empty dropped; the
// rows joined by an empty line.
// UTF-8 in and out; empty rows are left out.
#include <string>
#include <vector>

namespace kalvor::firmlist {

std::string clipboardText(const std::vector<std::string>& rowMarkup);

inline constexpr const char* kNothingToCopy =
    "Отсутствует информация для копирования в буфер обмена!";

} // namespace kalvor::firmlist
