// SPDX-License-Identifier: MIT
// The organisation form: street and houses, the required-field balloon, the wheel rule and
// the send commands (senders replaced, the link caught at the desktop hand-over).
#include "online/ui/FeedbackWindow.h"
#include "gazetteer/Gazetteer.h"
#include "online/MailLinks.h"
#include "online/ui/BalloonHint.h"
#include "online/ui/OnlineCommands.h"
#include "platform/ShellOpen.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace kalvor::onlineui {
namespace {

// Shell opening is redirected into opened, so mailto links are recorded instead of launched.
// TearDown removes the handler so later tests get the normal behaviour.
class FeedbackWindow : public ::testing::Test {
protected:
    void SetUp() override {
        setShellOpenHandler([this](const QUrl& url) {
            opened << url;
            return true;
        });
    }
    void TearDown() override { setShellOpenHandler(nullptr); }

    // The setup knows houses only for the first street, and the second rubric is the special site
    // rubric. Both senders are stubs that count their calls and fail unless smtpOk or programOk is
    // set. Messages are collected instead of shown.
    std::unique_ptr<TfrmFeedback> makeForm() {
        FeedbackSetup s;
        s.telephone = QStringLiteral("(3452) 55-00-55");
        s.cities = {QStringLiteral("Заречинск")};
        s.city = QStringLiteral("Заречинск");
        s.streets = {QStringLiteral("Лесная улица"), QStringLiteral("Мира проспект")};
        s.rubrics = {QStringLiteral("Аптеки"), QStringLiteral("Городские информационные сайты")};
        s.houses = [](const QString& street) {
            return street == QStringLiteral("Лесная улица")
                       ? QStringList{QStringLiteral("1"), QStringLiteral("12а")}
                       : QStringList{};
        };
        s.body = {"Заречинск", "декабрь 2026", "1.57.4.4", "{ID}"};
        s.addresses = {"info@k.example", "reklama@k.example", "sales@k.example"};
        s.senders.smtp = [this](const online::MailMessage&) -> Status {
            smtpCalls++;
            while (holdSmtp)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            return smtpOk ? Status(Ok{}) : Status(Error{1, "refused"});
        };
        s.senders.mailProgram = [this](const std::string&, const std::string&,
                                       const std::string&) -> Status {
            programCalls++;
            return programOk ? Status(Ok{}) : Status(Error{1, "none"});
        };
        s.message = [this](QWidget*, const QString& text) { messages << text; };
        auto f = std::make_unique<TfrmFeedback>(std::move(s));
        f->show();
        return f;
    }
    // The child is looked up by object name and is nullptr when no child has that name.
    template <class T> T* child(QWidget& w, const char* name) {
        return w.findChild<T*>(QString::fromLatin1(name));
    }
    void fillValid(TfrmFeedback& f) {
        child<QLineEdit>(f, "edName")->setText(QStringLiteral("Ёлка & Co"));
        child<QComboBox>(f, "cmbStreet")->setEditText(QStringLiteral("Лесная улица"));
        child<QComboBox>(f, "cmbHouse")->setEditText(QStringLiteral("12а"));
        child<QLineEdit>(f, "edPhone1")->setText(QStringLiteral("55-12-34"));
        child<QComboBox>(f, "cmbRubric1")->setEditText(QStringLiteral("Аптеки"));
        child<QLineEdit>(f, "edContact")->setText(QStringLiteral("Иванов"));
        child<QLineEdit>(f, "edPhone")->setText(QStringLiteral("8 900"));
    }

    QList<QUrl> opened;
    QStringList messages;
    std::atomic<int> smtpCalls{0}, programCalls{0};
    std::atomic<bool> holdSmtp{false};
    bool smtpOk = false, programOk = false;
};

TEST_F(FeedbackWindow, ChoosingAStreetFillsItsHousesAndTheCityAloneChangesNothing) {
    auto f = makeForm();
    auto* street = child<QComboBox>(*f, "cmbStreet");
    auto* house = child<QComboBox>(*f, "cmbHouse");
    auto* city = child<QComboBox>(*f, "cmbCity");
    EXPECT_EQ(city->currentText(), QStringLiteral("Заречинск"));
    EXPECT_EQ(street->currentText(), QString());
    // A marker item shows whether the house list was rebuilt or left alone.
    house->addItem(QStringLiteral("старый"));
    Q_EMIT city->activated(0);
    EXPECT_EQ(house->count(), 1) << "no street selected: the house list stays";
    street->setCurrentIndex(0);
    Q_EMIT street->activated(0);
    EXPECT_EQ(house->count(), 2);
    EXPECT_EQ(house->itemText(1), QStringLiteral("12а"));
    street->setCurrentIndex(1);
    Q_EMIT city->activated(0);
    // The second street has no houses in the setup, so rebuilding empties the list.
    EXPECT_EQ(house->count(), 0) << "a street the storage does not know empties the list";
    EXPECT_TRUE(child<QWidget>(*f, "lbDepsInfo")
                    ->property("text")
                    .toString()
                    .endsWith(QStringLiteral("по тел. (3452) 55-00-55")));
}

TEST_F(FeedbackWindow, AFailedCheckFocusesTheFieldAndShowsTheBalloonUntilItChanges) {
    auto f = makeForm();
    // With only the name filled in, the first missing field is the street.
    child<QLineEdit>(*f, "edName")->setText(QStringLiteral("Ёлка"));
    QTest::mouseClick(child<QPushButton>(*f, "btnSend"), Qt::LeftButton);
    auto* balloon = f->balloon();
    ASSERT_TRUE(balloon->isVisible());
    EXPECT_EQ(balloon->header(), QStringLiteral("Обязательное поле"));
    // The balloon shows the check message with its \r separators turned into \n.
    EXPECT_TRUE(balloon->text().contains(QStringLiteral("\nанкеты. Укажите адрес")));
    auto* street = child<QComboBox>(*f, "cmbStreet");
    // The street combo is editable, so focus may land on its inner line edit rather than on the
    // combo itself.
    EXPECT_TRUE(f->focusWidget() == street || street->isAncestorOf(f->focusWidget()));
    EXPECT_EQ(smtpCalls, 0);
    child<QComboBox>(*f, "cmbStreet")->setEditText(QStringLiteral("Л"));
    // Any edit of the failing field hides the balloon.
    EXPECT_FALSE(balloon->isVisible());
}

TEST_F(FeedbackWindow, TheWheelScrollsTheFormUnlessAListBoxHasTheFocus) {
    auto f = makeForm();
    // The form is made small enough that the scroll area gets a range over 100.
    f->resize(560, 300);
    auto* bar = child<QScrollArea>(*f, "sbSender")->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 100);
    auto wheel = [&](QWidget* over, int delta) {
        QWheelEvent e(QPointF(5, 5), over->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(over, &e);
    };
    auto* name = child<QLineEdit>(*f, "edName");
    name->setFocus();
    // Each wheel event moves the bar one step of 30, whatever the delta's size. A negative delta
    // scrolls down and a positive one scrolls up.
    wheel(name, -240); // two notches towards the user: still one step
    EXPECT_EQ(bar->value(), 30);
    wheel(name, 120);
    EXPECT_EQ(bar->value(), 0);
    auto* street = child<QComboBox>(*f, "cmbStreet");
    street->setFocus();
    street->setCurrentIndex(0);
    // The event is sent over the name field, but the focused combo takes it: its index moves 0 → 1
    // and the bar stays at 0.
    wheel(name, -120);
    EXPECT_EQ(bar->value(), 0) << "the focused list box takes the wheel";
    EXPECT_EQ(street->currentIndex(), 1);
}

TEST_F(FeedbackWindow, SendTriesSmtpThenTheMailProgramThenOpensTheLink) {
    auto f = makeForm();
    fillValid(*f);
    QSignalSpy done(f.get(), &TfrmFeedback::sendFinished);
    holdSmtp = true;
    QTest::mouseClick(child<QPushButton>(*f, "btnSend"), Qt::LeftButton);
    // While SMTP is held, the button stays disabled. The direct send() on the next line starts
    // nothing new, which is why smtpCalls ends at 1.
    EXPECT_FALSE(child<QPushButton>(*f, "btnSend")->isEnabled()) << "one send at a time";
    f->send(online::SendMethod::Cascade);
    holdSmtp = false;
    ASSERT_TRUE(done.wait(5000));
    EXPECT_EQ(smtpCalls, 1);
    EXPECT_EQ(programCalls, 1);
    // With both senders failing, the cascade falls back to opening the mail link and shows no
    // message.
    EXPECT_TRUE(messages.isEmpty());
    ASSERT_EQ(opened.size(), 1);
    const QByteArray link = opened[0].toEncoded();
    // The link goes to the third configured address, with the percent-encoded name in it.
    EXPECT_TRUE(link.startsWith("mailto:sales@k.example?subject=")) << link.toStdString();
    EXPECT_TRUE(link.contains("%D0%81%D0%BB%D0%BA%D0%B0%20%26%20Co%0D%0A")) << link.toStdString();
    EXPECT_TRUE(child<QPushButton>(*f, "btnSend")->isEnabled());

    smtpOk = true;
    QTest::mouseClick(child<QPushButton>(*f, "btnSend"), Qt::LeftButton);
    ASSERT_TRUE(done.wait(5000));
    // With SMTP succeeding, the cascade stops there and shows a single success message.
    EXPECT_EQ(messages, QStringList{QStringLiteral("Письмо успешно отправлено!")});
}

TEST_F(FeedbackWindow, MenuItemsUseOneMethodAndSayWhenItFails) {
    auto f = makeForm();
    fillValid(*f);
    QSignalSpy done(f.get(), &TfrmFeedback::sendFinished);
    // Each menu action uses a single method: MAPI calls only the mail-program stub, and direct
    // mail calls only the SMTP stub. Each failure shows its own text.
    child<QAction>(*f, "btnMAPI")->trigger();
    ASSERT_TRUE(done.wait(5000));
    child<QAction>(*f, "btnDirectMail")->trigger();
    ASSERT_TRUE(done.wait(5000));
    EXPECT_EQ(messages, (QStringList{QStringLiteral("Невозможно отправить письмо используя MAPI!"),
                                     QStringLiteral("Невозможно отправить письмо!")}));
    EXPECT_EQ(smtpCalls, 1);
    EXPECT_EQ(programCalls, 1);
    // The mailto action only opens the link and calls neither stub.
    child<QAction>(*f, "btnMailto")->trigger();
    ASSERT_TRUE(done.wait(5000));
    EXPECT_EQ(opened.size(), 1);
}

TEST_F(FeedbackWindow, MainWindowMailShortcutsOpenTheirLinks) {
    QMainWindow main;
    Globals g;
    g.edition = &editionInfo();
    MainSettings settings;
    gazetteer::TGazetteer gazetteer;
    // The commands add their mail actions to the main window; the four rows map each action's
    // position to the shortcut whose link it must open.
    TOnlineCommands commands(main, g, settings, gazetteer);
    const std::pair<int, online::FeedbackShortcut> rows[] = {
        {0, online::FeedbackShortcut::Map},
        {1, online::FeedbackShortcut::Organisation},
        {2, online::FeedbackShortcut::Program},
        {3, online::FeedbackShortcut::Ideas}};
    ASSERT_EQ(commands.mailActions().size(), 4);
    for (auto [i, which] : rows) {
        opened.clear();
        // opened is cleared for each row, so every action must open exactly one link.
        commands.mailActions()[i]->trigger();
        ASSERT_EQ(opened.size(), 1);
        EXPECT_EQ(opened[0].toEncoded().toStdString(),
                  online::feedbackShortcutLink(which, editionInfo()));
    }
    EXPECT_EQ(commands.mailActions()[0]->objectName(), QStringLiteral("mFBMap"));
}

} // namespace
} // namespace kalvor::onlineui
