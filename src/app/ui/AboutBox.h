// SPDX-License-Identifier: MIT
#pragma once
// TfrmAbout: the about box ("О программе", 457 × 393, fixed size). Under the product logo a
// tab "О проекте" holds the edition line, the directory's counts (organisations, phones,
// organisations with e-mail), the data's attribution when the edition names one, and a note
// with a link to the site's download page; below it the site and support links, "Лицензия"
// (opens License.txt) and "Закрыть" (also Esc). Links go through shellOpen (web and mail
// addresses and existing local files only).
#include "app/EditionInfo.h"

#include <QDialog>

#include <filesystem>

class QLabel;
class QPushButton;

namespace kalvor {

namespace directory {
class TDataBase;
}

// What the about box shows. Texts are ready to show.
struct TAboutFacts {
    QString product, title; // the logo's two lines
    QString editionLine;
    int organisations = 0, phones = 0, emailOrganisations = 0;
    QString site, support, download; // the site, support mail and second web addresses
    QString attribution;             // empty for an edition without a data source
    std::filesystem::path license;   // License.txt of the program folder
};

// The facts of `edition`. Counts come from `db` (a null or unreadable directory counts 0);
// the attribution from Source.ini of `dataSetFolder` (none when it is missing or unreadable).
TAboutFacts aboutFacts(const EditionInfo& edition, directory::TDataBase* db,
                       const std::filesystem::path& programFolder,
                       const std::filesystem::path& dataSetFolder);

class TfrmAbout : public QDialog {
    Q_OBJECT
public:
    TfrmAbout(const TAboutFacts& facts, QWidget* parent = nullptr);

    QLabel* editionLine() const { return edition_; }
    // The three numbers, in the order organisations, phones, e-mail.
    QLabel* count(int i) const { return counts_[i]; }
    QLabel* attribution() const { return attribution_; }
    QPushButton* licenseButton() const { return license_; }
    QPushButton* closeButton() const { return close_; }
    // Opens a link of the box (what its labels' links do).
    void openLink(const QString& link);

private:
    QWidget* projectPage(const TAboutFacts& facts);

    std::filesystem::path licenseFile_;
    QLabel* edition_ = nullptr;
    QLabel* counts_[3] = {};
    QLabel* attribution_ = nullptr;
    QPushButton* license_ = nullptr;
    QPushButton* close_ = nullptr;
};

} // namespace kalvor
