// SPDX-License-Identifier: MIT
#include "online/ui/HtmlFrame.h"

#include "online/ArticleFile.h"
#include "online/ChmAddress.h"
#include "online/ui/HtmlView.h"
#include "online/ui/PagePrinter.h"
#include "platform/Cp1251Qt.h"
#include "platform/ShellOpen.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QSplitter>
#include <QStyle>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kalvor::onlineui {
namespace {

// Initial width in pixels of the contents tree in help mode; the view gets the rest of the frame's
// width, but never less than this.
constexpr int kTreeWidth = 194;
// Item data role that holds the node's index in the contents list, so a selected item leads back
// to its page.
constexpr int kNodeRole = Qt::UserRole;

// Picks a style icon for a help image number: an open folder for an open chapter, a file for a
// page, and a closed folder for any other number.
QIcon treeImage(const QWidget* w, int image) {
    switch (image) {
    case online::kChapterOpen:
        return w->style()->standardIcon(QStyle::SP_DirOpenIcon);
    case online::kHelpPage:
        return w->style()->standardIcon(QStyle::SP_FileIcon);
    default:
        return w->style()->standardIcon(QStyle::SP_DirClosedIcon);
    }
}

// Help pages are named in the contents file in CP1251; the archive and the view use UTF-8.
std::string utf8Page(const std::string& cp1251Page) {
    // The page name is decoded from CP1251 into a QString, then encoded as UTF-8 by toStdString.
    return cp1251::toQString(cp1251Page).toStdString();
}

} // namespace

TframeHTML::TframeHTML(QWidget* parent)
    : QWidget(parent), source_(std::make_unique<online::ChmPageSource>()) {
    setObjectName(QStringLiteral("frameHTML"));
    toolbar_ = new QToolBar(this);
    toolbar_->setObjectName(QStringLiteral("tlbSpecial"));
    toolbar_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Adds a toolbar action with a standard icon and a caption, and gives it an object name so it
    // can be looked up by that name.
    auto action = [this](const char* name, const QString& text, QStyle::StandardPixmap icon) {
        QAction* a = toolbar_->addAction(style()->standardIcon(icon), text);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    btnMainPage_ =
        action("btnMainPage", QStringLiteral("Главная страница"), QStyle::SP_DirHomeIcon);
    btnPrevPage_ = action("btnPrevPage", QStringLiteral("Назад"), QStyle::SP_ArrowBack);
    btnNextPage_ = action("btnNextPage", QStringLiteral("Вперед"), QStyle::SP_ArrowForward);
    btnPrintPage_ = action("btnPrintPage", QStringLiteral("Распечатать"), QStyle::SP_FileIcon);
    // Back and forward start disabled; the view's backwardAvailable and forwardAvailable signals
    // enable them once its history has entries.
    btnPrevPage_->setEnabled(false);
    btnNextPage_->setEnabled(false);

    split_ = new QSplitter(Qt::Horizontal, this);
    split_->setObjectName(QStringLiteral("splitHelp"));
    tree_ = new QTreeWidget(split_);
    tree_->setObjectName(QStringLiteral("HelpTree"));
    tree_->setHeaderHidden(true);
    tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The view reads every page, style sheet and picture through *source_, which PrepareFrame
    // later points at the frame's file.
    view_ = new THtmlView(*source_, split_);
    split_->addWidget(tree_);
    split_->addWidget(view_);
    split_->setStretchFactor(0, 0);
    split_->setStretchFactor(1, 1);

    // The notice bar stays hidden until ShowMainPage shows it for an article whose pictures are
    // not allowed; its second label works as a link through eventFilter.
    imagesBar_ = new QFrame(this);
    imagesBar_->setObjectName(QStringLiteral("tbIEImages"));
    imagesBar_->setFrameShape(QFrame::StyledPanel);
    auto* off = new QLabel(
        QStringLiteral("Настройки Internet Explorer запрещают отображение картинок."), imagesBar_);
    off->setObjectName(QStringLiteral("lbImagesOff"));
    imagesOn_ = new QLabel(QStringLiteral("Временно разрешить."), imagesBar_);
    imagesOn_->setObjectName(QStringLiteral("lbImagesOn"));
    imagesOn_->setStyleSheet(QStringLiteral("color: navy; text-decoration: underline;"));
    imagesOn_->setCursor(Qt::PointingHandCursor);
    imagesOn_->installEventFilter(this);
    auto* barLayout = new QHBoxLayout(imagesBar_);
    barLayout->setContentsMargins(6, 2, 6, 2);
    barLayout->addWidget(off);
    barLayout->addWidget(imagesOn_);
    barLayout->addStretch(1);
    imagesBar_->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolbar_);
    // Stretch 1 gives the splitter all spare height, while the toolbar and the notice bar keep
    // their own height.
    layout->addWidget(split_, 1);
    layout->addWidget(imagesBar_);

    connect(btnMainPage_, &QAction::triggered, this, &TframeHTML::ShowMainPage);
    connect(btnPrevPage_, &QAction::triggered, view_, &QTextBrowser::backward);
    connect(btnNextPage_, &QAction::triggered, view_, &QTextBrowser::forward);
    connect(btnPrintPage_, &QAction::triggered, this, &TframeHTML::print);
    connect(view_, &QTextBrowser::backwardAvailable, btnPrevPage_, &QAction::setEnabled);
    connect(view_, &QTextBrowser::forwardAvailable, btnNextPage_, &QAction::setEnabled);
    // The tree follows the page after every completed navigation, whether it came from a link,
    // back or forward, or a tree click.
    connect(view_, &QTextBrowser::sourceChanged, this, &TframeHTML::navigationCompleted);
    // The view opens no link itself, so every click on a link goes through linkActivated.
    connect(view_, &QTextBrowser::anchorClicked, this, &TframeHTML::linkActivated);
    connect(tree_, &QTreeWidget::itemSelectionChanged, this, &TframeHTML::treeSelectionChanged);
    // Expanding or collapsing a chapter only swaps its icon; no page is loaded.
    connect(tree_, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
        item->setIcon(0, treeImage(this, online::kChapterOpen));
    });
    connect(tree_, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) {
        item->setIcon(0, treeImage(this, online::kChapterClosed));
    });
}

TframeHTML::~TframeHTML() = default;

// Only configures the frame and loads no page; loaded_ stays false until ShowMainPage runs.
void TframeHTML::PrepareFrame(FrameSetup setup) {
    setup_ = std::move(setup);
    loaded_ = false;
    source_->setFile(setup_.file);
    auto* images = setup_.images;
    // The lambda captures the pointer rather than a copy of the setting, so each picture request
    // reads the current permission; a null pointer means pictures are allowed.
    source_->setPicturesAllowed([images] { return !images || images->allowed(); });
    const bool help = setup_.mode == FrameMode::Help;
    tree_->setVisible(help);
    // Handle 1 lies between the tree and the view; hiding it in article mode keeps the hidden tree
    // from being dragged open.
    split_->handle(1)->setVisible(help);
    if (help) {
        // Example: a frame 600 wide gets {194, 406}; a frame 300 wide gets {194, 194}, because
        // qMax keeps the view at least as wide as the tree.
        split_->setSizes({kTreeWidth, qMax(width() - kTreeWidth, kTreeWidth)});
        buildTree();
    } else {
        split_->setSizes({0, 1});
    }
}

// Creates one item per contents node, in list order; items_ maps each node index to its item for
// navigationCompleted. Without contents the tree is left empty.
void TframeHTML::buildTree() {
    tree_->clear();
    items_.clear();
    if (!setup_.contents) return;
    const auto& nodes = setup_.contents->nodes();
    items_.resize(nodes.size(), nullptr);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const auto& node = nodes[i];
        // A negative parent makes a top-level item; otherwise the parent's item is taken from
        // items_, so each parent must come before its children in the node list.
        QTreeWidgetItem* item =
            node.parent < 0 ? new QTreeWidgetItem(tree_)
                            : new QTreeWidgetItem(items_[static_cast<std::size_t>(node.parent)]);
        item->setText(0, cp1251::toQString(node.caption));
        item->setData(0, kNodeRole, static_cast<int>(i));
        item->setIcon(0, treeImage(this, online::helpImage(node, false)));
        items_[i] = item;
    }
}

// In help mode nothing is loaded when the contents have no pages, yet loaded_ is still set to
// true.
void TframeHTML::ShowMainPage() {
    if (setup_.hideBalloons) setup_.hideBalloons();
    if (setup_.mode == FrameMode::Help) {
        if (setup_.contents && !setup_.contents->pages().empty())
            navigate(utf8Page(setup_.contents->pages().front()));
    } else {
        navigate(std::string(online::kArticleStartPage));
        imagesBar_->setVisible(setup_.images && !setup_.images->allowed());
    }
    loaded_ = true;
}

QString TframeHTML::address() const {
    // Combines the file path, the current page and the fragment of the view's source.
    online::ChmAddress a{setup_.file.string(), view_->currentPage(),
                         view_->source().fragment().toStdString()};
    return QString::fromStdString(online::chmAddressText(a));
}

void TframeHTML::navigate(const std::string& page, const QString& fragment) {
    view_->showPage(page, fragment);
}

void TframeHTML::treeSelectionChanged() {
    const auto selected = tree_->selectedItems();
    if (selected.isEmpty() || !setup_.contents) return;
    const int node = selected.front()->data(0, kNodeRole).toInt();
    // Resolving against an empty base normalises the contents path the same way links are
    // resolved, so it can be compared with shownPage_.
    const std::string page =
        online::resolvePage("", utf8Page(setup_.contents->pages()[static_cast<std::size_t>(node)]));
    // A node selected because its page is shown already does not load it again.
    if (QString::fromStdString(page).compare(QString::fromStdString(shownPage_),
                                             Qt::CaseInsensitive) == 0)
        return;
    navigate(page);
}

// Runs only in help mode with contents present; shownPage_ is updated before the tree is touched.
void TframeHTML::navigationCompleted(const QUrl& url) {
    if (setup_.mode != FrameMode::Help || !setup_.contents) return;
    // The page path of the address reached (after "::/", never the start of the file path).
    const auto page = online::pageOfUrl(url, setup_.file);
    if (!page) return;
    shownPage_ = *page;
    // The contents name their pages in CP1251, so the page is converted back before it is looked
    // up.
    const int node =
        setup_.contents->nodeOfPage(cp1251::fromQString(QString::fromStdString(*page)));
    if (node < 0) return;
    QTreeWidgetItem* item = items_[static_cast<std::size_t>(node)];
    // Selecting the item fires itemSelectionChanged, but treeSelectionChanged then finds the page
    // equal to shownPage_ (ignoring case) and returns, so the page is not loaded a second time.
    if (!item->isSelected()) tree_->setCurrentItem(item);
}

void TframeHTML::linkActivated(const QUrl& url) {
    // A chm address of this frame's file is shown directly and keeps its fragment.
    if (auto page = online::pageOfUrl(url, setup_.file);
        page && url.scheme() == QStringLiteral("chm")) {
        navigate(*page, url.fragment());
        return;
    }
    // The fully encoded form is passed so that escapes in the link reach the classification
    // unchanged.
    const auto link = online::classifyLink(setup_.file.string(), view_->currentPage(),
                                           url.toString(QUrl::FullyEncoded).toStdString());
    switch (link.kind) {
    case online::LinkKind::Page:
        navigate(link.page, QString::fromStdString(link.fragment));
        break;
    case online::LinkKind::External:
        // Web and mail links go to the desktop's handlers, not to the view.
        shellOpen(QUrl(QString::fromStdString(link.url)));
        break;
    case online::LinkKind::Ignored:
        break;
    }
}

// Stores the permission for this run, hides the notice bar, then clears the document and reloads
// it, so the page is requested again and its pictures are read under the new permission.
void TframeHTML::allowPictures() {
    if (setup_.images) setup_.images->allowForThisRun();
    imagesBar_->hide();
    view_->document()->clear();
    view_->reload();
}

bool TframeHTML::eventFilter(QObject* watched, QEvent* event) {
    // Handled only on mouse release over the link label; returning true stops the label from
    // receiving the event.
    if (watched == imagesOn_ && event->type() == QEvent::MouseButtonRelease) {
        allowPictures();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TframeHTML::print() {
    QPrinter printer(QPrinter::HighResolution);
    preparePrinter(printer);
    // Tests can inject a dialog function; otherwise a modal QPrintDialog over the window is run.
    // Printing happens only when the dialog is accepted.
    const bool accepted = printDialog_ ? printDialog_(printer) : [&] {
        QPrintDialog dialog(&printer, window());
        return dialog.exec() == QDialog::Accepted;
    }();
    if (accepted) printTo(printer);
}

void TframeHTML::printTo(QPrinter& printer) {
    printPage(*view_->document(), printer, view_->documentTitle(), address());
}

} // namespace kalvor::onlineui
