// SPDX-License-Identifier: MIT
#include "ProgramBody.h"

#include "MainWindow.h"
#include "SplashWindow.h"
#include "app/EditionTexts.h"
#include "banners/RandomSource.h"
#include "directory/DataBase.h"
#include "platform/Cp1251Qt.h"
#include "platform/FileLookup.h"
#include "platform/SecretBox.h"
#include "platform/UserFolders.h"

#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QScreen>

namespace kalvor {

// Order matters here: the splash is shown and events are processed before the slow loads, the
// database is opened before the main window because the banners and the directory lists read it,
// and the wait cursor is restored on both ways out.
int runProgramBody(Globals& g, MessageReporter& reporter) {
    QApplication::setApplicationName(QStringLiteral("tovra"));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The key file is chosen by the edition's registry subkey, and the box is handed to the main
    // window.
    SecretBox secrets(SecretBox::defaultKeyFile(std::string(g.edition->registrySubkey)));

    TfrmSplash splash;
    splash.setCityLabel(splashCityLabel(*g.edition));
    splash.setEditionLabel(splashEditionLabel(*g.edition));
    splash.show();
    // Lets the splash window paint itself before the blocking database and map loads below.
    QApplication::processEvents();

    // The directory database with the user database attached (from where config.ini goes too);
    // it lives as long as the main window that reads it.
    const auto kmap = resolveNoCase(g.folders.dataSet, "City.kmap");
    directory::TDataBase db;
    // On failure the wait cursor is restored before the warning, and the function returns 1
    // without making the main window.
    if (auto opened = db.open(kmap, g.folders.perUserFolder()); !opened) {
        QApplication::restoreOverrideCursor();
        reporter.warning(std::string(kMakerName), "Не удалось открыть базу данных справочника:\n" +
                                                      kmap.string() + "\n" +
                                                      opened.error().message);
        return 1;
    }
    // Each text from the banner load is reported as a separate message, and loading carries on
    // after it.
    for (const QString& text : splash.loadBanners(db, banners::clockRandom()))
        reporter.message(text.toStdString());

    TfrmMain main(g, secrets);
    // Connected before the splash can close, so a banner click after loading reaches the main
    // window.
    QObject::connect(&splash, &TfrmSplash::organisationChosen, &main,
                     &TfrmMain::showBannerOrganisation);
    QApplication::setApplicationName(u8(g.edition->title));
    main.loadSettings();
    // The map's problem text is kept but shown only when the settings folder exists; the
    // settings-folder message takes its place otherwise.
    QString mapProblem = main.loadMap();
    // Rubricator, rubric and street lists, search history (depth 200) and the start list.
    main.attachDirectory(db);
    // An empty settings path means the folder could not be made; the status line names the wanted
    // folder and the current directory used instead.
    if (g.folders.settings.empty()) {
        const auto wanted = settingsFolderPath(g.edition->dataSetFolderName);
        main.statusLabel()->setText(
            QStringLiteral("Папку настроек %1 создать не удалось: настройки сохраняются в %2")
                .arg(QString::fromStdString(wanted.string()),
                     QString::fromStdString(std::filesystem::current_path().string())));
    } else if (!mapProblem.isEmpty())
        main.statusLabel()->setText(mapProblem);

    QApplication::restoreOverrideCursor();
    splash.setLoadingFinished();
    // If the splash is still open, a nested loop waits for splashClosed, which closeEvent emits
    // only once loading has finished. If it is already closed, this wait is skipped.
    if (splash.isVisible()) {
        QEventLoop wait;
        QObject::connect(&splash, &TfrmSplash::splashClosed, &wait, &QEventLoop::quit);
        wait.exec();
    }
    // Without a window manager "maximised" means nothing: fill the screen explicitly too.
    if (auto* screen = main.screen()) main.setGeometry(screen->availableGeometry());
    main.showMaximized();
    // The database, the splash and the main window live on this stack until the message loop
    // returns.
    return QApplication::exec();
}

} // namespace kalvor
