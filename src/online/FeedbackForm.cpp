// SPDX-License-Identifier: MIT
#include "FeedbackForm.h"

#include <algorithm>
#include <array>

namespace kalvor::online {
namespace {

// In these texts '\r' separates the lines of a message; every message starts with kFillIn followed
// by its own text.
const char* const kFillIn = "Данное поле необходимо заполнить перед отправлением\rанкеты. ";
const char* const kAddress =
    "Укажите адрес, по которому расположена организация,\rдобавляемая в справочник Калвор.";
const char* const kContact = "Требуется указать Ваши координаты, на случай,\rесли потребуется "
                             "уточнить информацию о добавленной\rорганизации.";

// Blanks and control characters (all bytes up to 0x20) at either end do not count.
bool isEmpty(std::string_view text) {
    // True for empty text as well; the cast matters because `char` may be signed, and UTF-8 bytes
    // such as Cyrillic letters would then be negative and wrongly count as blank.
    return std::all_of(text.begin(), text.end(),
                       [](char ch) { return static_cast<unsigned char>(ch) <= 0x20; });
}

// Each CR, LF or CR LF pair becomes exactly one CR LF: "a\nb\r\nc\rd" gives "a\r\nb\r\nc\r\nd".
std::string crlf(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            out += "\r\n";
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace

// Built once on first call; the order of names is fixed.
const std::vector<std::string>& TFeedbackForm::textFields() {
    static const std::vector<std::string> names = {
        "edName",     "edForm",     "cmbCity",  "cmbStreet", "cmbHouse",   "edOffice",
        "edPhone1",   "edPhone2",   "edPhone3", "edPhone4",  "edOwner1",   "edOwner2",
        "edOwner3",   "edOwner4",   "edEMail1", "edWeb1",    "edIcq1",     "edEMail2",
        "edWeb2",     "edIcq2",     "edTime1",  "edTime2",   "cmbRubric1", "cmbRubric2",
        "cmbRubric3", "cmbRubric4", "mmWork",   "edContact", "edEmploey",  "edPhone"};
    return names;
}

const std::vector<std::string>& TFeedbackForm::checkBoxes() {
    static const std::vector<std::string> names = {"chbFax1", "chbFax2", "chbFax3", "chbFax4",
                                                   "chbD1",   "chbD2",   "chbD3",   "chbD4",
                                                   "chbD5",   "chbD6",   "chbD7",   "chbCall"};
    return names;
}

bool TFeedbackForm::isTextField(std::string_view name) {
    const auto& n = textFields();
    return std::find(n.begin(), n.end(), name) != n.end();
}

bool TFeedbackForm::isCheckBox(std::string_view name) {
    const auto& n = checkBoxes();
    return std::find(n.begin(), n.end(), name) != n.end();
}

// Only the first five day boxes start checked; the other boxes start unset, which checked() reads
// as false.
TFeedbackForm::TFeedbackForm() {
    for (const char* day : {"chbD1", "chbD2", "chbD3", "chbD4", "chbD5"})
        checks_[day] = true;
}

// A field never set reads as empty text.
std::string TFeedbackForm::text(std::string_view field) const {
    auto it = texts_.find(field);
    return it == texts_.end() ? std::string() : it->second;
}

// Creates or replaces the value; the name is not checked against textFields().
void TFeedbackForm::setText(std::string_view field, std::string value) {
    texts_[std::string(field)] = std::move(value);
}

bool TFeedbackForm::checked(std::string_view box) const {
    auto it = checks_.find(box);
    return it != checks_.end() && it->second;
}

void TFeedbackForm::setChecked(std::string_view box, bool on) {
    checks_[std::string(box)] = on;
}

// Fields are tested in a fixed order and the first failure is returned, naming the field to focus.
// A rubric equal to kSiteRubric exempts the street, house and phones but demands a web address;
// `noRubric` holds only when all four rubrics are blank. Success is a default FieldCheck.
FieldCheck CheckRequiredFields(const TFeedbackForm& f) {
    auto empty = [&f](std::string_view field) { return isEmpty(f.text(field)); };
    bool siteRubric = false;
    bool noRubric = true;
    for (const char* box : {"cmbRubric1", "cmbRubric2", "cmbRubric3", "cmbRubric4"}) {
        siteRubric = siteRubric || f.text(box) == kSiteRubric;
        noRubric = noRubric && empty(box);
    }
    auto fail = [](const char* field, const std::string& message) {
        return FieldCheck{false, field, kFillIn + message};
    };
    if (empty("edName"))
        return fail("edName", "Укажите название организации, которую Вы\rжелаете добавить в "
                              "справочник Калвор.");
    if (!siteRubric && empty("cmbStreet")) return fail("cmbStreet", kAddress);
    if (!siteRubric && empty("cmbHouse")) return fail("cmbHouse", kAddress);
    // Fails only when all four phones are blank, and the failure points at the first one.
    if (!siteRubric && empty("edPhone1") && empty("edPhone2") && empty("edPhone3") &&
        empty("edPhone4"))
        return fail("edPhone1", "Укажите хотя бы один телефон, принадлежащий\rорганизации, "
                                "которую вы желаете добавить в справочник.");
    if (siteRubric && empty("edWeb1") && empty("edWeb2"))
        return fail("edWeb1", "Выбранная вами рубрика требует наличия хотя\rбы одного сайта "
                              "организации.");
    // The work description can stand in for the rubrics, yet the failure points at the first
    // rubric box.
    if (noRubric && empty("mmWork"))
        return fail("cmbRubric1",
                    "Необходимо указать хотя бы одну рубрику в\rкоторую будет добавлена "
                    "организация, либо расшифровать\rсферу деятельности организации в "
                    "соответствующем поле,\rесли ни одна рубрика справочника Калвор не "
                    "удовлетворяет\rтребованиям.");
    // Both the contact person and the coordinates are required, and both failures share one
    // message.
    if (empty("edContact")) return fail("edContact", kContact);
    if (empty("edPhone")) return fail("edPhone", kContact);
    return {};
}

// Every line is "\r\n " + label + ": " + value, so the body starts with a line break. Values are
// taken as entered, except the work description, whose line breaks become CR LF so they match the
// body's own. Check boxes read "Да" or "Нет".
std::string BuildMessageBody(const TFeedbackForm& f, const BodyContext& c) {
    std::vector<std::pair<std::string, std::string>> lines;
    auto text = [&](const char* label, const std::string& field) {
        lines.emplace_back(label, f.text(field));
    };
    auto box = [&](const std::string& label, const std::string& field) {
        lines.emplace_back(label, f.checked(field) ? "Да" : "Нет");
    };
    text("Название фирмы", "edName");
    text("Форма организации", "edForm");
    text("Город", "cmbCity");
    text("Улица", "cmbStreet");
    text("Дом", "cmbHouse");
    text("Офис", "edOffice");
    // Phone, owner and fax are interleaved for each of the four numbers.
    for (int n = 1; n <= 4; ++n) {
        const std::string i = std::to_string(n);
        lines.emplace_back("Телефон(" + i + ")", f.text("edPhone" + i));
        lines.emplace_back("Владелец(" + i + ")", f.text("edOwner" + i));
        box("Факс(" + i + ")", "chbFax" + i);
    }
    text("E-mail(1)", "edEMail1");
    text("Web(1)", "edWeb1");
    text("ICQ(1)", "edIcq1");
    text("E-mail(2)", "edEMail2");
    text("Web(2)", "edWeb2");
    text("ICQ(2)", "edIcq2");
    // Days 1 to 5 are followed by the first working time, days 6 and 7 by the second.
    for (int d = 1; d <= 5; ++d)
        box("День(" + std::to_string(d) + ")", "chbD" + std::to_string(d));
    text("Время работы(1)", "edTime1");
    box("День(6)", "chbD6");
    box("День(7)", "chbD7");
    text("Время работы(2)", "edTime2");
    for (int n = 1; n <= 4; ++n)
        text(("Рубрика(" + std::to_string(n) + ")").c_str(), "cmbRubric" + std::to_string(n));
    lines.emplace_back("Род деятельности", crlf(f.text("mmWork")));
    text("Контактное лицо", "edContact");
    text("Должность", "edEmploey");
    text("Координаты", "edPhone");
    box("Реклама", "chbCall");
    // The edition line reads "city - month (version)".
    lines.emplace_back("Выпуск", c.cityName + " - " + c.editionMonth + " (" + c.version + ")");
    lines.emplace_back("ID", c.uniqueId);
    std::string body;
    for (const auto& [label, value] : lines)
        body += "\r\n " + label + ": " + value;
    return body;
}

} // namespace kalvor::online
