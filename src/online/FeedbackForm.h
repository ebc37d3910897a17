// SPDX-License-Identifier: MIT
#pragma once
// The organisation form of the feedback window as data, and the two pure steps on it: the
// required-field check and the message body. Field texts are UTF-8 (the window's boxes hold
// Unicode); they are keyed by the window's control names ("edName", "cmbStreet", "chbFax1").
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kalvor::online {

// The rubric that needs a web site instead of an address and a telephone.
inline constexpr std::string_view kSiteRubric = "Городские информационные сайты";

class TFeedbackForm {
public:
    TFeedbackForm(); // empty texts; "chbD1".."chbD5" checked, other boxes not

    // Texts of edits, combo boxes and the memo; unknown names read as empty.
    std::string text(std::string_view field) const;
    void setText(std::string_view field, std::string value);
    bool checked(std::string_view box) const;
    void setChecked(std::string_view box, bool on);
    // True for the control names the form has (texts and check boxes).
    static bool isTextField(std::string_view name);
    static bool isCheckBox(std::string_view name);
    static const std::vector<std::string>& textFields();
    static const std::vector<std::string>& checkBoxes();

private:
    std::map<std::string, std::string, std::less<>> texts_;
    std::map<std::string, bool, std::less<>> checks_;
};

struct FieldCheck {
    bool passed = true;
    std::string field;   // the control the user is sent to; empty when passed
    std::string message; // balloon text, "\r" between its lines; empty when passed
};

// Stops at the first failure. A text counts as empty when nothing but blanks and control
// characters is left of it.
FieldCheck CheckRequiredFields(const TFeedbackForm& form);

// What the body's last three lines need besides the form.
struct BodyContext {
    std::string cityName, editionMonth, version; // "Выпуск": city - month (version)
    std::string uniqueId;                        // "ID"
};

// The plain body: every line is CR LF + " " + label + ": " + value; the memo's line breaks
// become CR LF. UTF-8.
std::string BuildMessageBody(const TFeedbackForm& form, const BodyContext& context);

} // namespace kalvor::online
