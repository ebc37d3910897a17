// SPDX-License-Identifier: MIT
#include "online/FeedbackForm.h"

#include <gtest/gtest.h>

namespace kalvor::online {
namespace {

// A form that passes: name, address, one telephone, one rubric, the contact.
TFeedbackForm validForm() {
    // The telephone is set in edPhone3 rather than edPhone1, which shows that any one telephone
    // field satisfies the check. When none is set, the failure names edPhone1.
    TFeedbackForm f;
    f.setText("edName", "Ромашка");
    f.setText("cmbStreet", "Лесная улица");
    f.setText("cmbHouse", "12а");
    f.setText("edPhone3", "55-12-34");
    f.setText("cmbRubric1", "Аптеки");
    f.setText("edContact", "Иванов И. И.");
    f.setText("edPhone", "8 900 000-00-00");
    return f;
}

struct CheckCase {
    const char* why;
    // These pairs are applied with setText on top of a fresh validForm(), in the order listed.
    std::vector<std::pair<const char*, const char*>> set; // over validForm()
    const char* failsAt;                                  // empty: passes
};

TEST(FeedbackForm, RequiredFieldsAreCheckedInOrder) {
    // The rubric is kept in a std::string that outlives the table, so the c_str() pointers in it
    // stay valid.
    const std::string site(kSiteRubric);
    // A rubric equal to kSiteRubric makes a site field required, and once the site is given,
    // address and telephone are waived. Only an exact match counts, so a lower-case variant still
    // needs the street.
    const CheckCase cases[] = {
        {"valid form", {}, ""},
        {"name of blanks and control characters", {{"edName", " \t\r\n "}}, "edName"},
        {"no street", {{"cmbStreet", ""}}, "cmbStreet"},
        {"no house", {{"cmbHouse", "  "}}, "cmbHouse"},
        {"no telephone", {{"edPhone3", ""}}, "edPhone1"},
        {"special rubric without a site, address and telephone given",
         {{"cmbRubric2", site.c_str()}},
         "edWeb1"},
        {"special rubric with a site needs no address or telephone",
         {{"cmbStreet", ""},
          {"cmbHouse", ""},
          {"edPhone3", ""},
          {"cmbRubric3", site.c_str()},
          {"edWeb2", "www.example.ru"}},
         ""},
        {"the rubric must match exactly to count as special",
         {{"cmbStreet", ""}, {"cmbRubric3", "городские информационные сайты"}, {"edWeb2", "x"}},
         "cmbStreet"},
        {"line of business instead of a rubric", {{"cmbRubric1", ""}, {"mmWork", "Ремонт"}}, ""},
        {"line of business of blanks only",
         {{"cmbRubric1", ""}, {"mmWork", "   \r\n "}},
         "cmbRubric1"},
        {"no contact", {{"edContact", ""}}, "edContact"},
        {"no contact telephone", {{"edPhone", ""}}, "edPhone"},
        {"the city is labelled required but not checked", {{"cmbCity", ""}}, ""},
        {"first failure wins", {{"edName", ""}, {"edPhone", ""}}, "edName"},
    };
    // Each case starts from a fresh valid form, so overrides never carry over between cases.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        auto form = validForm();
        for (auto [field, value] : c.set)
            form.setText(field, value);
        auto check = CheckRequiredFields(form);
        // Three rules hold together: passed only when no field is expected, field empty on
        // success, and message empty exactly when passed.
        EXPECT_EQ(check.passed, std::string(c.failsAt).empty());
        EXPECT_EQ(check.field, c.failsAt);
        EXPECT_EQ(check.message.empty(), check.passed);
    }
}

TEST(FeedbackForm, FailureMessagesBreakIntoBalloonLines) {
    TFeedbackForm empty;
    // A \r marks each break between balloon lines.
    EXPECT_EQ(CheckRequiredFields(empty).message,
              "Данное поле необходимо заполнить перед отправлением\rанкеты. Укажите название "
              "организации, которую Вы\rжелаете добавить в справочник Калвор.");
    auto form = validForm();
    form.setText("edContact", "");
    EXPECT_EQ(CheckRequiredFields(form).message,
              "Данное поле необходимо заполнить перед отправлением\rанкеты. Требуется указать Ваши "
              "координаты, на случай,\rесли потребуется уточнить информацию о "
              "добавленной\rорганизации.");
}

TEST(FeedbackForm, PlainBodyHas44LinesWithDefaultsOfAnUntouchedForm) {
    auto form = validForm();
    form.setText("mmWork", "строка 1\nстрока 2");
    form.setText("edName", " Ромашка ");
    const std::string body = BuildMessageBody(
        form, {"Заречинск", "декабрь 2026", "1.57.4.4", "{0F1E2D3C-0000-4000-8000-0123456789AB}"});
    // rfind with position 0 is a prefix test. The doubled space comes from the label's separator
    // plus the untrimmed leading blank.
    ASSERT_EQ(body.rfind("\r\n Название фирмы:  Ромашка \r\n Форма организации: \r\n", 0), 0u)
        << "values are not trimmed";
    // An untouched form defaults days 1–5 to yes, days 6–7 to no, fax and advertising to no, and
    // owner to empty. The edition line joins city, date and version.
    for (const char* line :
         {"\r\n Телефон(3): 55-12-34\r\n Владелец(3): \r\n Факс(3): Нет\r\n",
          "\r\n День(1): Да\r\n День(2): Да\r\n День(3): Да\r\n День(4): Да\r\n День(5): Да\r\n "
          "Время работы(1): \r\n День(6): Нет\r\n День(7): Нет\r\n Время работы(2): \r\n",
          "\r\n Род деятельности: строка 1\r\nстрока 2\r\n",
          "\r\n Координаты: 8 900 000-00-00\r\n Реклама: Нет\r\n Выпуск: Заречинск - декабрь 2026 "
          "(1.57.4.4)\r\n ID: {0F1E2D3C-0000-4000-8000-0123456789AB}"})
        EXPECT_NE(body.find(line), std::string::npos) << line;
    EXPECT_TRUE(body.ends_with(" ID: {0F1E2D3C-0000-4000-8000-0123456789AB}"));
    size_t labels = 0;
    // Every label line starts with "\r\n " (a space after the break). A memo continuation such as
    // "\r\nстрока 2" has no space, so it is not counted. The search restarts at at + 1 to find
    // each occurrence once.
    for (size_t at = body.find("\r\n "); at != std::string::npos; at = body.find("\r\n ", at + 1))
        ++labels;
    EXPECT_EQ(labels, 44u);
}

} // namespace
} // namespace kalvor::online
