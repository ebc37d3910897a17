// SPDX-License-Identifier: MIT
#include "online/ui/HelpPages.h"

#include "online/ArticleFile.h"
#include "online/HelpFile.h"
#include "online/ui/MainPages.h"
#include "online/ui/SoftHint.h"
#include "platform/Cp1251Qt.h"

#include <QAction>
#include <QMessageBox>
#include <QToolButton>

namespace kalvor::onlineui {
namespace {

// Image indices passed to tabImage(): the first for article tabs, the second for the help tab.
constexpr int kArticleImage = 3;
constexpr int kHelpImage = 6;
constexpr int kAnnounceMs = 5000;

} // namespace

THelpPages::THelpPages(TMainPages& pages, HelpPagesSetup setup, QWidget* window)
    : QObject(window), pages_(pages), setup_(std::move(setup)), window_(window),
      help_(new QAction(QStringLiteral("Справочная информация"), this)),
      softHint_(new TSoftHint(window)) {
    // Without setup values, a MemoryUserValues owned by this object backs the pictures. ownValues_
    // is declared before images_, so it is built first and destroyed after the TInlineImages that
    // holds a reference to it.
    UserValues* values = setup_.values;
    if (!values) {
        ownValues_ = std::make_unique<MemoryUserValues>();
        values = ownValues_.get();
    }
    images_ = std::make_unique<online::TInlineImages>(*values);

    help_->setObjectName(QStringLiteral("mF1"));
    help_->setShortcut(QKeySequence(Qt::Key_F1));
    help_->setShortcutContext(Qt::WindowShortcut);
    help_->setVisible(setup_.helpSwitch);
    connect(help_, &QAction::triggered, this, &THelpPages::openHelp);
    connect(&pages_, &QTabWidget::currentChanged, this, &THelpPages::tabActivated);
    connect(softHint_, &TSoftHint::clicked, this, [this](QWidget* tab) {
        if (tab) pages_.setCurrentWidget(tab);
    });
    message_ = [this](const QString& text) {
        QMessageBox::information(window_, window_->windowTitle(), text);
    };
}

THelpPages::~THelpPages() {
    // Puts the picture setting back when the object is destroyed.
    images_->restoreAtEnd();
}

const online::HelpContents& THelpPages::contents() {
    // The contents are read only once. A read error is reported through statusMessage, but what
    // was read is kept and is not read again.
    if (!contents_) {
        contents_ =
            online::HelpContents::read(setup_.programData / std::string(online::kHelpContentsFile));
        if (contents_->error())
            Q_EMIT statusMessage(QStringLiteral("Содержание справки прочитано не полностью: ") +
                                 QString::fromStdString(contents_->error()->message));
    }
    return *contents_;
}

TframeHTML* THelpPages::frameAt(int index) const {
    return qobject_cast<TframeHTML*>(pages_.widget(index));
}

void THelpPages::OpenPageTab(const QString& title, const std::string& name, FrameMode kind,
                             bool activate, bool announce) {
    const QString hint = cp1251::toQString(name);
    // A tab counts as already open when both its caption and its tooltip (the name) match. Such a
    // tab is brought forward only when activate is set.
    for (int i = 0; i < pages_.count(); ++i) {
        if (pages_.tabText(i) == title && pages_.tabToolTip(i) == hint) {
            if (activate) pages_.setCurrentIndex(i);
            return;
        }
    }
    auto* frame = new TframeHTML(&pages_);
    FrameSetup fs;
    fs.mode = kind;
    fs.images = images_.get();
    // A frame's request to hide balloons hides the SoftHint and then the balloons set with
    // setHideBalloons().
    fs.hideBalloons = [this] {
        softHint_->hide();
        if (hideBalloons_) hideBalloons_();
    };
    if (kind == FrameMode::Article) {
        fs.name = name;
        auto file = online::articleFile(setup_.dataSet, name);
        // A missing file still opens its tab: the frame says the page cannot be shown.
        fs.file = file ? *file
                       : setup_.dataSet / "Info" / (cp1251::toQString(name).toStdString() + ".chm");
    } else {
        // When no help file is found, the frame gets the default path under programFolder.
        fs.file = online::findHelpFile(setup_.programFolder)
                      .value_or(setup_.programFolder / std::string(online::kHelpFileName));
        fs.contents = &contents();
    }
    frame->PrepareFrame(std::move(fs));

    const int index = pages_.addTab(
        frame, tabImage(&pages_, kind == FrameMode::Article ? kArticleImage : kHelpImage), title);
    pages_.setTabToolTip(index, hint);
    auto* close = new QToolButton(&pages_);
    close->setObjectName(QStringLiteral("btnCloseTab"));
    close->setAutoRaise(true);
    close->setText(QStringLiteral("×"));
    close->setToolTip(QStringLiteral("Закрыть"));
    connect(close, &QToolButton::clicked, this, [this, frame] { closeTab(frame); });
    pages_.tabBar()->setTabButton(index, QTabBar::RightSide, close);

    // The SoftHint announces only article tabs opened in the background with announce set. It
    // points 12 pixels inside the new tab's top-left corner in screen coordinates and switches to
    // that tab when clicked.
    if (kind == FrameMode::Article && !activate && announce) {
        const QPoint at = pages_.tabBar()->mapToGlobal(pages_.tabBar()->tabRect(index).topLeft() +
                                                       QPoint(12, 12));
        softHint_->showAt(
            at, QStringLiteral("Эксклюзивная информация"),
            QStringLiteral("Нажмите на закладку \"%1\", \nчтобы ознакомиться.").arg(title),
            kAnnounceMs, frame);
    }
    // A background tab keeps a bold caption until tabActivated() clears it.
    if (activate)
        pages_.setCurrentIndex(index);
    else
        pages_.pageBar()->setTabBold(index, true);
}

void THelpPages::tabActivated(int index) {
    // The map's balloons stand over the map tab: they go whenever the page switches.
    if (hideBalloons_) hideBalloons_();
    pages_.pageBar()->setTabBold(index, false);
    // A frame loads its main page only on its first activation, so tabs opened in the background
    // cost nothing until shown.
    if (auto* frame = frameAt(index); frame && !frame->pageLoaded()) frame->ShowMainPage();
}

void THelpPages::closeTab(QWidget* page) {
    const int index = pages_.indexOf(page);
    if (index < 0) return;
    pages_.removeTab(index);
    softHint_->hide();
    // deleteLater() rather than delete, because the close button's clicked handler is still on the
    // stack.
    page->deleteLater();
}

void THelpPages::openHelp() {
    // The help file is checked before any tab is opened. Without it only the message appears, even
    // if a help tab is already open.
    if (!online::findHelpFile(setup_.programFolder)) {
        message_(u8(online::helpMissingMessage()));
        return;
    }
    OpenPageTab(u8(online::kHelpTabTitle), std::string(online::kHelpFileName), FrameMode::Help,
                true, false);
}

void THelpPages::openArticle(const std::string& name, bool activate, bool announce) {
    // A name rejected by isBareArticleName() opens no tab and is reported through statusMessage.
    if (!online::isBareArticleName(name)) {
        Q_EMIT statusMessage(QStringLiteral("Статья не открыта: недопустимое имя \"%1\"")
                                 .arg(cp1251::toQString(name)));
        return;
    }
    OpenPageTab(cp1251::toQString(name), name, FrameMode::Article, activate, announce);
}

} // namespace kalvor::onlineui
