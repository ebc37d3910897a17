// SPDX-License-Identifier: MIT
#include "ProgramBody.h"

#include "MainWindow.h"
#include "SplashWindow.h"
#include "platform/FileLookup.h"
#include "platform/SecretBox.h"

#include <QApplication>
#include <QEventLoop>
#include <QScreen>
#include <QStatusBar>
#include <sqlite3.h>

namespace kalvor {
namespace {

QString u8(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// Opens City.kmap read-only and reads its schema, so a damaged file stops start-up with a
// message instead of failing later. Empty text on success.
std::string checkDirectory(const std::filesystem::path& path) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    std::string error = rc == SQLITE_OK ? "" : (db ? sqlite3_errmsg(db) : "cannot open");
    sqlite3_close(db);
    return error;
}

QString editionLabel(const EditionInfo& e) {
    QString month = u8(e.editionMonth);
    if (!month.isEmpty()) month[0] = month[0].toUpper();
    return QStringLiteral("Выпуск №%1, %2").arg(e.editionNumber).arg(month);
}

} // namespace

int runProgramBody(Globals& g, MessageReporter& reporter) {
    QApplication::setApplicationName(QStringLiteral("tovra"));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    SecretBox secrets(SecretBox::defaultKeyFile(std::string(g.edition->registrySubkey)));

    SplashWindow splash;
    splash.setCityLabel(u8(g.edition->productShortName) + QLatin1Char(' ') +
                        u8(g.edition->cityName));
    splash.setEditionLabel(editionLabel(*g.edition));
    splash.show();
    QApplication::processEvents();

    const auto kmap = resolveNoCase(g.folders.dataSet, "City.kmap");
    if (auto error = checkDirectory(kmap); !error.empty()) {
        QApplication::restoreOverrideCursor();
        reporter.warning(std::string(kMakerName), "Не удалось открыть базу данных справочника:\n" +
                                                      kmap.string() + "\n" + error);
        return 1;
    }

    TfrmMain main(g, secrets);
    QApplication::setApplicationName(u8(g.edition->title));
    main.loadSettings();
    if (g.folders.settings.empty())
        main.statusBar()->showMessage(QStringLiteral(
            "Папку настроек создать не удалось: настройки сохраняются в текущую папку"));

    QApplication::restoreOverrideCursor();
    splash.setLoadingFinished();
    if (splash.isVisible()) {
        QEventLoop wait;
        QObject::connect(&splash, &SplashWindow::splashClosed, &wait, &QEventLoop::quit);
        wait.exec();
    }
    // Without a window manager "maximised" means nothing: fill the screen explicitly too.
    if (auto* screen = main.screen()) main.setGeometry(screen->availableGeometry());
    main.showMaximized();
    return QApplication::exec();
}

} // namespace kalvor
