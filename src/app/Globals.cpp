// SPDX-License-Identifier: MIT
#include "Globals.h"

#include "CrashHandler.h"
#include "MainSettings.h"
#include "RequiredFiles.h"
#include "platform/FileLookup.h"
#include "platform/UserFolders.h"

#include <QLocale>
#include <QUuid>
#include <cstdlib>
#include <ctime>

namespace kalvor {

std::filesystem::path Folders::settingsFile(const std::string& name) const {
    // With no settings folder the bare name resolves against the current folder: "a.ini" stays
    // "a.ini" instead of settings/a.ini.
    return settings.empty() ? std::filesystem::path(name) : settings / name;
}

std::filesystem::path Folders::perUserFolder() const {
    std::error_code ec;
    // If the current folder cannot be determined the error is swallowed and an empty path results.
    return settings.empty() ? std::filesystem::current_path(ec) : settings;
}

std::string integrityMessage(const EditionInfo& e) {
    return "Внимание! Нарушена целостность справочника, рекомендуется\n"
           "переустановить \"" +
           std::string(kMakerName) +
           "\". Последнюю версию вы всегда можете\n"
           "взять на официальном сайте проекта " +
           std::string(e.siteAddress) + ".";
}

std::string oldSystemMessage() {
    return "Внимание! Работоспособность справочника Калвор не гарантируется\n"
           "на вашей операционной системе. Для нормальной работы требуется\n"
           "Windows 2000 и выше. Вы желаете продолжить запуск не смотря на\n"
           "предупреждение?";
}

void applyIdentity(Globals& g, UserValues& values) {
    auto id = values.readString("UniqueID").value_or("");
    // A missing id, "none" or "Error" is replaced by a new upper-case braced GUID; a null GUID
    // stores "Error", so the next start tries again.
    if (id.empty() || id == "none" || id == "Error") {
        QUuid uuid = QUuid::createUuid();
        id = uuid.isNull() ? std::string("Error")
                           : uuid.toString(QUuid::WithBraces).toUpper().toStdString();
        values.writeString("UniqueID", id);
    }
    g.uniqueId = id;
    if (auto fb = values.readInt("Feedback")) {
        // Only the value 1 means taking part; any other stored number is false.
        g.feedback = *fb == 1;
    } else {
        values.writeInt("Feedback", 1); // takes effect from the next start
        g.feedback = false;
    }
    g.afterInstall = values.readInt("AfterInstall").value_or(0);
    // The flag is cleared at once, so only the first start after an install sees it.
    values.writeInt("AfterInstall", 0);
}

InitOutcome globalInit(Globals& g, MessageReporter& reporter, UserValues& values,
                       const InitOptions& o) {
    // 1-3: edition, locale, instance lock (a second instance starts normally).
    g.edition = &editionInfo();
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    // The lock is named from the edition's GUID, so each edition has its own.
    g.lock = std::make_unique<InstanceLock>(g.edition->instanceMutexName);

    // 7 (paths first: the identity and crash report need no folder, the check below does).
    auto& f = g.folders;
    f.program = o.programFolder.empty() ? programFolder() : o.programFolder;
    f.dataSet = f.program / std::string(g.edition->dataSetFolderName);
    f.database = f.dataSet / "Database";
    f.programData = f.program / "Data";

    // 9: the required files, before anything is written for this user.
    for (const auto& file : kRequiredFiles) {
        const auto& base = file.folder == RequiredFolder::Program ? f.program : f.dataSet;
        // Only the first missing file is reported, and the check returns before applyIdentity
        // writes any user value.
        if (findNoCase(base, file.relative)) continue;
        reporter.warning(std::string(kMakerName), integrityMessage(*g.edition));
        // For a data-set file the path it was expected at is shown as well.
        if (file.folder == RequiredFolder::DataSet)
            reporter.message(resolveNoCase(base, file.relative).string());
        return InitOutcome::Exit;
    }

    // 4-6: identity values, crash hook, random seed.
    g.userValues = &values;
    applyIdentity(g, values);
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    // An explicit folder is created here; if that fails the field is cleared, so later per-user
    // files fall back to the current folder.
    f.settings = o.settingsFolder.empty() ? makeSettingsFolder(g.edition->dataSetFolderName)
                                          : o.settingsFolder;
    if (!o.settingsFolder.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(f.settings, ec);
        if (ec) f.settings.clear();
    }
    // The handler gets the settings folder after that fallback; an empty one makes it write into
    // the current folder.
    if (o.installCrashHandler)
        installCrashHandler(f.settings, g.uniqueId, std::string(g.edition->version));

    // 8: the old-system question has no counterpart on this platform (oldSystemMessage()).
    // 10-12: address lists, boolean texts (ConfigValue), settings defaults.
    g.externalAddressNames.clear();
    g.externalAddressPaths.clear();
    // Resetting first means the defaults go into a store holding only its constructor's Version
    // pair.
    g.config = TConfig();
    putDefaults(g.config);
    return InitOutcome::Continue;
}

} // namespace kalvor
