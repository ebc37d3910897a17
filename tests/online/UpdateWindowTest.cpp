// SPDX-License-Identifier: MIT
// The update window against a loopback server, in each connection choice, and its
// background check.
#include "online/ui/UpdateWindow.h"
#include "online/ui/BalloonHint.h"
#include "online/ui/UpdateNotifier.h"
#include "platform/ShellOpen.h"
#include "platform/UserValues.h"

#include "OnlineTestSupport.h"
#include "TempDir.h"
#include "support/online/LoopbackPeers.h"
#include "support/online/UpdateServerFixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <fstream>
#include <gtest/gtest.h>

namespace kalvor::onlineui {
namespace {

// Each test runs a loopback update server with fresh signing keys, catches every shell-open
// request in opened instead of launching anything, and clears the proxy variables so only what a
// test sets can reach the system mode.
class UpdateWindow : public ::testing::Test {
protected:
    void SetUp() override {
        server = test::startUpdateServer(site.path(), site / "requests.log");
        ASSERT_TRUE(server);
        keys = test::SigningKeys::make();
        setShellOpenHandler([this](const QUrl& url) {
            opened << url;
            return true;
        });
        for (const char* name : {"http_proxy", "https_proxy", "all_proxy", "no_proxy"})
            ::unsetenv(name);
    }
    void TearDown() override { setShellOpenHandler(nullptr); }

    std::unique_ptr<TfrmUpdate> makeWindow(const std::string& infoAddress) {
        UpdateWindowSetup s;
        s.endpoint = {infoAddress, "1.57.4.4", keys.publicHex};
        s.updateFolder = user / "Update";
        s.programFolder = user.path();
        s.currentLabel = QStringLiteral("№12, декабрь 2026 (1.57.4.4)");
        s.siteAddress = QStringLiteral("http://www.kalvor.example/news");
        s.limits = {3, 5};
        return std::make_unique<TfrmUpdate>(s, settings, values);
    }
    QStringList history(TfrmUpdate& w) {
        QStringList lines;
        auto* list = w.findChild<QTreeWidget*>(QStringLiteral("HistoryList"));
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            lines << list->topLevelItem(i)->text(2);
        return lines;
    }
    template <class T> T* child(QWidget& w, const char* name) {
        return w.findChild<T*>(QString::fromLatin1(name));
    }
    // Waits up to 20 s for the window's current job to finish.
    bool waitJob(TfrmUpdate& w) {
        QSignalSpy done(&w, &TfrmUpdate::jobFinished);
        return done.wait(20000);
    }

    test::TempDir site, user;
    std::unique_ptr<test::LoopbackPeer> server;
    test::SigningKeys keys;
    MainSettings settings;
    MemoryUserValues values;
    QList<QUrl> opened;
};

// updateProxy holds the connection choice, 1 direct, 2 system, 3 named proxy; proxy names which
// peer the row uses, with "env" standing for the http_proxy variable.
struct ModeRow {
    const char* name;
    int updateProxy;
    const char* proxy; // "", "http", "socks"
};

// Both proxies require the same login and password; each mode is run against a signed, a tampered
// and a cut package.
TEST_F(UpdateWindow, EachModeFindsDownloadsAndHandsOverOnlyASignedCompletePackage) {
    test::TempDir proxyDir;
    auto http = test::startHttpProxy(proxyDir.path(), "kalvor", "s3cret");
    auto socks = test::startSocksProxy("kalvor", "s3cret");
    ASSERT_TRUE(http && socks);
    const ModeRow modes[] = {{"direct", 1, ""},
                             {"system", 2, "env"},
                             {"named HTTP proxy", 3, "http"},
                             {"named SOCKS proxy", 3, "socks"}};
    for (const auto& m : modes) {
        SCOPED_TRACE(m.name);
        const std::string mode = m.proxy;
        // Outside the system mode http_proxy is set to an empty value, so no proxy address reaches
        // the other modes through it.
        test::ScopedEnv env("http_proxy",
                            mode == "env" ? "http://kalvor:s3cret@" + http->address() : "");
        settings.updateProxy = m.updateProxy;
        // A socks5h scheme in the host field selects the SOCKS peer; the port follows the chosen
        // peer.
        settings.proxyHost = mode == "socks" ? "socks5h://127.0.0.1" : "127.0.0.1";
        settings.proxyPort = std::to_string(mode == "socks" ? socks->port() : http->port());
        settings.proxyAuth = true;
        settings.proxyLogin = "kalvor";
        settings.proxyPassword = "s3cret";

        test::Publication tampered, cut;
        tampered.signedBytes = "not these bytes";
        cut.packagePath = "/short/" + cut.packageName;
        const std::pair<const char*, test::Publication> packages[] = {
            {"signed", {}}, {"tampered", tampered}, {"cut", cut}};
        for (const auto& [what, p] : packages) {
            SCOPED_TRACE(what);
            opened.clear();
            // Each package starts with no update folder, so the listing check sees only what this
            // round left.
            std::filesystem::remove_all(user / "Update");
            auto w = makeWindow(test::publish(site.path(), server->address(), p, keys));
            w->show();
            // Showing the window starts the check, which must find the newer edition for every
            // package kind, since only the install tells them apart.
            ASSERT_TRUE(waitJob(*w));
            EXPECT_EQ(child<QLabel>(*w, "lbNew")->text(),
                      QStringLiteral("Выпуск №13, январь 2027 (1.58.0.1)"));
            EXPECT_EQ(child<QLabel>(*w, "lbSize")->text(), QStringLiteral("293 КБ"));
            auto* update = child<QPushButton>(*w, "btnUpdate");
            // The update button is enabled only after a check found a package; on failure the
            // history is printed.
            ASSERT_TRUE(update->isEnabled()) << history(*w).join(QLatin1Char('\n')).toStdString();
            QSignalSpy started(w.get(), &TfrmUpdate::installStarted);
            QTest::mouseClick(update, Qt::LeftButton);
            ASSERT_TRUE(waitJob(*w));
            // Lets queued signals from the finished job reach the spy and the window before the
            // checks.
            QCoreApplication::processEvents();
            const bool good = std::string(what) == "signed";
            // installStarted fires and the package is handed to the shell only for the signed
            // package; then the progress bar is full, the window hides and the history says the
            // update is starting.
            EXPECT_EQ(started.count(), good ? 1 : 0);
            EXPECT_EQ(child<QLabel>(*w, "lbFile")->text(),
                      QStringLiteral("Загрузка файла: < завершена >"));
            if (good) {
                ASSERT_EQ(opened.size(), 1);
                EXPECT_EQ(opened[0], QUrl::fromLocalFile(QString::fromStdString(
                                         (user / "Update" / "kalvor-1.58.deb").string())));
                EXPECT_EQ(child<QProgressBar>(*w, "pbInternet")->value(),
                          child<QProgressBar>(*w, "pbInternet")->maximum());
                EXPECT_TRUE(history(*w).contains(QStringLiteral("Запуск обновления...")));
                EXPECT_FALSE(w->isVisible());
            } else {
                EXPECT_TRUE(opened.isEmpty());
                EXPECT_EQ(history(*w).last(),
                          QStringLiteral("Возникла ошибка при загрузке обновления. Попробуйте "
                                         "повторить попытку позже."));
                // Rejected packages leave nothing but info.ku and end the history with the
                // download error.
                EXPECT_EQ(test::folderListing(user / "Update"), "info.ku");
            }
            EXPECT_TRUE(history(*w).contains(QString::fromStdString(
                online::modeLine(static_cast<online::ProxyMode>(m.updateProxy)))));
        }
    }
}

TEST_F(UpdateWindow, ClosingDuringADownloadKeepsAndOpensNothing) {
    test::Publication p;
    // The /stall/ package address keeps the download running, so the window can be closed while it
    // is in progress.
    p.packagePath = "/stall/" + p.packageName;
    settings.updateProxy = 1;
    auto w = makeWindow(test::publish(site.path(), server->address(), p, keys));
    w->show();
    ASSERT_TRUE(waitJob(*w));
    QTest::mouseClick(child<QPushButton>(*w, "btnUpdate"), Qt::LeftButton);
    // Waits up to 10 s for the file label to show the download in progress before closing.
    QTRY_COMPARE_WITH_TIMEOUT(child<QLabel>(*w, "lbFile")->text(),
                              QStringLiteral("Загрузка файла: < выполняется >. Дождитесь "
                                             "завершения операции."),
                              10000);
    QTest::mouseClick(child<QPushButton>(*w, "btnClose"), Qt::LeftButton);
    // The window hides at once, the job still ends, nothing is opened or kept, and updateKnown
    // turns false so a later showing checks again.
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(waitJob(*w));
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(test::folderListing(user / "Update"), "info.ku");
    EXPECT_FALSE(w->updateKnown()) << "the next showing checks again";
}

TEST_F(UpdateWindow, ProxyFieldsOpenWithTheirChoiceAndSettingsFollowTheControls) {
    // A value of 5 matches no connection choice and stays as it is until a control changes it.
    settings.updateProxy = 5; // selects none and stays
    auto w = makeWindow("http://" + server->address() + "/info.ku");
    auto* host = child<QLineEdit>(*w, "edHost");
    auto* auth = child<QCheckBox>(*w, "chbProxyAuth");
    auto* login = child<QLineEdit>(*w, "edProxyLogin");
    EXPECT_FALSE(host->isEnabled());
    EXPECT_EQ(settings.updateProxy, 5);
    // Choosing the proxy enables the host field and the auth box; login stays disabled until auth
    // is checked.
    child<QRadioButton>(*w, "rbUseProxy")->setChecked(true);
    EXPECT_TRUE(host->isEnabled());
    EXPECT_TRUE(auth->isEnabled());
    EXPECT_FALSE(login->isEnabled());
    auth->setChecked(true);
    EXPECT_TRUE(login->isEnabled());
    EXPECT_TRUE(child<QLineEdit>(*w, "edProxyPassword")->isEnabled());
    host->setText(QStringLiteral("socks5h://127.0.0.1"));
    child<QCheckBox>(*w, "chbAutoUpdate")->setChecked(true);
    // Controls write to the settings at once: the proxy choice becomes 3, host, auth and automatic
    // update follow, and the connection mode reads Named.
    EXPECT_EQ(settings.updateProxy, 3);
    EXPECT_EQ(settings.proxyHost, "socks5h://127.0.0.1");
    EXPECT_TRUE(settings.proxyAuth);
    EXPECT_TRUE(settings.updateAuto);
    EXPECT_EQ(w->connection().mode, online::ProxyMode::Named);
    // Going back to direct disables all four proxy fields and the auth box, and writes 1.
    child<QRadioButton>(*w, "rbUseDirect")->setChecked(true);
    for (const char* name : {"edHost", "edPort", "edProxyLogin", "edProxyPassword"})
        EXPECT_FALSE(child<QLineEdit>(*w, name)->isEnabled()) << name;
    EXPECT_FALSE(auth->isEnabled());
    EXPECT_EQ(settings.updateProxy, 1);
}

TEST_F(UpdateWindow, FriendsPageKeepsTheProgrammeValueAndOpensItsDocuments) {
    user.write("Friends.rtf", "{\\rtf1 a}");
    user.write("Friends_Privacy.rtf", "{\\rtf1 b}");
    // A stored Feedback value of 1 selects Yes when the window opens; choosing No writes 0 back.
    values.writeInt("Feedback", 1);
    auto w = makeWindow("http://" + server->address() + "/info.ku");
    EXPECT_TRUE(child<QRadioButton>(*w, "rbFriendsYes")->isChecked());
    child<QRadioButton>(*w, "rbFriendsNo")->setChecked(true);
    EXPECT_EQ(values.readInt("Feedback"), 0);
    // Any link text, here "#", opens the privacy document from the program folder and the
    // configured site address, in that order.
    Q_EMIT child<QLabel>(*w, "lbFriendsPrivacy")->linkActivated(QStringLiteral("#"));
    Q_EMIT child<QLabel>(*w, "lbSite")->linkActivated(QStringLiteral("#"));
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[0].toLocalFile(),
              QString::fromStdString((user / "Friends_Privacy.rtf").string()));
    EXPECT_EQ(opened[1], QUrl(QStringLiteral("http://www.kalvor.example/news")));
}

TEST_F(UpdateWindow, BackgroundCheckAnnouncesAPackageOrThePageToFetchByHand) {
    QWidget main;
    // The button is a child of a shown widget, so its isVisible can turn true when the notifier
    // shows it.
    auto* button = new QToolButton(&main);
    main.show();
    const std::string info = test::publish(site.path(), server->address(), {}, keys);
    settings.updateProxy = 1;
    for (const bool byHand : {false, true}) {
        SCOPED_TRACE(byHand ? "SITE" : "package");
        // The second round replaces the info file with a SITE line, so the same address now offers
        // a fetch by hand.
        if (byHand) std::ofstream(site / "info.ku") << "Version=2.0\r\nFile_1.57.4.4=SITE\r\n";
        opened.clear();
        auto w = makeWindow(info);
        TUpdateNotifier notifier(*w, *button, {info, "1.57.4.4", keys.publicHex}, user / "Update",
                                 QStringLiteral("http://www.kalvor.example/news"));
        QSignalSpy checked(&notifier, &TUpdateNotifier::checked);
        notifier.start(true, 10, 50);
        ASSERT_TRUE(checked.wait(20000));
        // The checked signal carries 2 for a package and 1 for the page to fetch by hand.
        EXPECT_EQ(checked.at(0).at(0).toInt(), byHand ? 1 : 2);
        EXPECT_TRUE(button->isVisible());
        EXPECT_TRUE(notifier.balloon()->isVisible());
        EXPECT_EQ(notifier.balloon()->header(), QStringLiteral("Доступно обновление"));
        // Clicking the button hides it and the balloon, then opens the site page or shows the
        // window with the package already known, so the update button is enabled without a second
        // check.
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_FALSE(button->isVisible());
        EXPECT_FALSE(notifier.balloon()->isVisible());
        if (byHand) {
            ASSERT_EQ(opened.size(), 1);
            EXPECT_EQ(opened[0], QUrl(QStringLiteral("http://www.kalvor.example/news")));
        } else {
            EXPECT_TRUE(w->isVisible());
            EXPECT_TRUE(child<QPushButton>(*w, "btnUpdate")->isEnabled()) << "no second check";
            EXPECT_EQ(child<QLabel>(*w, "lbSize")->text(), QStringLiteral("293 КБ"));
            w->reject();
        }
    }
}

TEST_F(UpdateWindow, NoBackgroundCheckWhenAutomaticChecksAreOff) {
    QWidget main;
    auto* button = new QToolButton(&main);
    const std::string info = test::publish(site.path(), server->address(), {}, keys);
    auto w = makeWindow(info);
    TUpdateNotifier notifier(*w, *button, {info, "1.57.4.4", keys.publicHex}, user / "Update",
                             QString());
    QSignalSpy checked(&notifier, &TUpdateNotifier::checked);
    // With automatic checks off no checked signal arrives within 500 ms and the server log stays
    // empty, so no request was made.
    notifier.start(false, 10, 50);
    EXPECT_FALSE(checked.wait(500));
    EXPECT_TRUE(test::fileLines(site / "requests.log").empty());
}

} // namespace
} // namespace kalvor::onlineui
