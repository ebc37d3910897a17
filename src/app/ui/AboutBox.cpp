// SPDX-License-Identifier: MIT
#include "AboutBox.h"

#include "app/EditionSource.h"
#include "app/EditionTexts.h"
#include "directory/DataBase.h"
#include "mapengine/render/MapPictureLogos.h"
#include "platform/Cp1251Qt.h"
#include "platform/FileLookup.h"
#include "platform/ShellOpen.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kalvor {
namespace {

// The dialog's fixed width and height, the header band's height and the button band's height at
// the foot, all in pixels.
constexpr int kWidth = 457, kHeight = 393, kHeader = 67, kButtonBand = 50;

QFont tahoma(int points, bool bold) {
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(points);
    font.setBold(bold);
    return font;
}

// A count that could not be read shows as 0.
int counted(const Result<int>& count) {
    return count ? *count : 0;
}

// Escapes href and text for HTML. `colour` goes into the style unescaped, and the callers here
// pass only literal colours.
QString link(const QString& href, const QString& text, const char* colour) {
    return QStringLiteral("<a href=\"%1\" style=\"color:%2; text-decoration:underline\">%3</a>")
        .arg(href.toHtmlEscaped(), QLatin1String(colour), text.toHtmlEscaped());
}

// The label does not open links itself: each activated href goes to box->openLink, so every link
// of the box passes through shellOpen. `parent` and `box` differ for the project page's note.
QLabel* linkLabel(QWidget* parent, const QString& html, TfrmAbout* box) {
    auto* label = new QLabel(html, parent);
    label->setTextFormat(Qt::RichText);
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    QObject::connect(label, &QLabel::linkActivated, box, &TfrmAbout::openLink);
    return label;
}

} // namespace

TAboutFacts aboutFacts(const EditionInfo& e, directory::TDataBase* db,
                       const std::filesystem::path& programFolder,
                       const std::filesystem::path& dataSetFolder) {
    TAboutFacts f;
    f.product = u8(e.productShortName);
    f.title = u8(e.title);
    f.editionLine = aboutEditionLine(e);
    // The counts keep their zero defaults for a null directory or one that is not open. A single
    // count that fails on its own also gives 0.
    if (db && db->isOpen()) {
        f.organisations = counted(db->organisationCount());
        f.phones = counted(db->phoneCount());
        f.emailOrganisations = counted(db->emailOrganisationCount());
    }
    f.site = u8(e.siteAddress);
    f.support = u8(e.mailSupport);
    f.download = u8(e.secondWebAddress);
    auto source = readEditionSource(dataSetFolder);
    // An attribution needs both a successful read and a source in the result; otherwise it stays
    // empty and its label is hidden.
    if (source && *source) f.attribution = u8(editionAttribution(&**source).line);
    f.license = resolveNoCase(programFolder, "License.txt");
    return f;
}

TfrmAbout::TfrmAbout(const TAboutFacts& facts, QWidget* parent)
    : QDialog(parent), licenseFile_(facts.license) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("О программе"));
    // CustomizeWindowHint with only WindowTitleHint asks for a title bar without system buttons,
    // so the box is left through "Закрыть" or Esc.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(kWidth, kHeight);

    // The white header band with its bottom line and the product logo.
    auto* header = new QLabel(this);
    // The header covers the top 67 pixels across the full width; the tabs start below it at 80.
    header->setGeometry(0, 0, kWidth, kHeader);
    header->setAutoFillBackground(true);
    header->setStyleSheet(QStringLiteral("background: white; border-bottom: 1px solid #a0a0a0"));
    header->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    header->setPixmap(QPixmap::fromImage(render::DrawProductLogo(facts.product, facts.title)));

    auto* tabs = new QTabWidget(this);
    // The tab area spans 80..274 vertically, leaving room for the two link lines at 286 and 306
    // above the button band.
    tabs->setGeometry(16, 80, 421, 194);
    tabs->addTab(projectPage(facts), QStringLiteral("О проекте"));

    auto* site = linkLabel(
        this, QStringLiteral("Сайт проекта: ") + link(facts.site, facts.site, "blue"), this);
    site->setObjectName(QStringLiteral("lbSite"));
    // The two addresses rarely fit side by side: the support line goes under the site's.
    site->setGeometry(16, 286, 425, 16);
    auto* support =
        linkLabel(this,
                  QStringLiteral("Тех. поддержка: ") +
                      link(QStringLiteral("mailto:") + facts.support, facts.support, "blue"),
                  this);
    support->setObjectName(QStringLiteral("lbSupport"));
    support->setGeometry(16, 306, 425, 16);

    // The button band at the foot.
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(0, kHeight - kButtonBand, kWidth, 2);
    // Centres the 23-pixel buttons in the band: 393 - 50 + (50 - 23) / 2 = 343 + 13 = 356.
    const int buttonTop = kHeight - kButtonBand + (kButtonBand - 23) / 2;
    license_ = new QPushButton(QStringLiteral("Лицензия"), this);
    license_->setGeometry(16, buttonTop, 75, 23);
    connect(license_, &QPushButton::clicked, this, [this] {
        // The path is rebuilt at click time, and a failure to open it shows that path in the
        // warning.
        const QString path = QString::fromStdString(licenseFile_.string());
        if (!shellOpen(QUrl::fromLocalFile(path)))
            QMessageBox::warning(this, windowTitle(),
                                 QStringLiteral("Не удалось открыть файл %1").arg(path));
    });
    close_ = new QPushButton(QStringLiteral("Закрыть"), this);
    // Mirrors the license button's 16-pixel margin on the right: x = 457 - 16 - 75 = 366.
    close_->setGeometry(kWidth - 16 - 75, buttonTop, 75, 23);
    // As the default button, Close also answers Enter.
    close_->setDefault(true);
    connect(close_, &QPushButton::clicked, this, &QDialog::reject); // Esc does the same
}

QWidget* TfrmAbout::projectPage(const TAboutFacts& facts) {
    // The page is created without a parent; addTab in the constructor makes the tab widget its
    // owner.
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(12, 10, 12, 8);
    column->setSpacing(4);
    edition_ = new QLabel(facts.editionLine, page);
    edition_->setObjectName(QStringLiteral("lbEdition"));
    edition_->setFont(tahoma(8, true));
    edition_->setWordWrap(true);
    column->addWidget(edition_);

    auto* heading = new QLabel(QStringLiteral("Представлено:"), page);
    heading->setFont(tahoma(8, true));
    column->addWidget(heading);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(0);
    // The rows are in the order that count(i) exposes.
    const struct {
        const char* text;
        int value;
    } rows[] = {{"- организаций", facts.organisations},
                {"- телефонов", facts.phones},
                {"- e-mail адресов", facts.emailOrganisations}};
    for (int i = 0; i < 3; ++i) {
        counts_[i] = new QLabel(QString::number(rows[i].value), page);
        // The numbers sit right-aligned in a 30-pixel column so their digits line up, while column
        // 1 takes the spare width.
        counts_[i]->setFixedWidth(30);
        counts_[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(counts_[i], i, 0);
        // The row texts are UTF-8 literals, hence fromUtf8.
        grid->addWidget(new QLabel(QString::fromUtf8(rows[i].text), page), i, 1);
    }
    grid->setColumnStretch(1, 1);
    column->addLayout(grid);

    attribution_ = new QLabel(facts.attribution, page);
    attribution_->setObjectName(QStringLiteral("lbAttribution"));
    attribution_->setFont(tahoma(7, false));
    attribution_->setWordWrap(true);
    // Plain text, so characters of the attribution such as '<' show as written.
    attribution_->setTextFormat(Qt::PlainText);
    // Hidden when empty, so the layout closes the gap.
    attribution_->setVisible(!facts.attribution.isEmpty());
    column->addWidget(attribution_);
    // The stretch pushes the note to the bottom of the page.
    column->addStretch(1);

    auto* note =
        linkLabel(page,
                  QStringLiteral("Последнюю версию программы всегда можно ") +
                      link(facts.download, QStringLiteral("загрузить с нашего сайта"), "#616161") +
                      QStringLiteral(" или установить с бесплатно распространяемого CD."),
                  this);
    note->setObjectName(QStringLiteral("lbNote"));
    note->setFont(tahoma(7, false));
    note->setWordWrap(true);
    column->addWidget(note);
    return page;
}

void TfrmAbout::openLink(const QString& href) {
    // StrictMode leaves a malformed href invalid rather than correcting it. Whenever shellOpen
    // fails, the warning quotes href as it was received.
    if (!shellOpen(QUrl(href, QUrl::StrictMode)))
        QMessageBox::warning(this, windowTitle(),
                             QStringLiteral("Не удалось открыть адрес %1").arg(href));
}

} // namespace kalvor
