// SPDX-License-Identifier: MIT
#include "directory/ui/Rubricator.h"

#include "directory/rubrics/RubricTreeFile.h"
#include "platform/FileLookup.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>

namespace kalvor::directoryui {

// Wires a single-column tree view to the model. Expanding on double click is turned off because
// onDoubleClicked handles it. Mouse tracking plus the viewport's event filter drive the hot row
// and the cursor. The two actions form the view's context menu.
TRubricator::TRubricator(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("dpRubricator"));
    model_ = new TRubricTreeModel(this);
    view_ = new QTreeView(this);
    view_->setObjectName(QStringLiteral("tvRubrics"));
    view_->setModel(model_);
    view_->header()->hide();
    view_->setExpandsOnDoubleClick(false);
    view_->setMouseTracking(true);
    view_->viewport()->installEventFilter(this);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setContextMenuPolicy(Qt::ActionsContextMenu);
    // The model asks this view whether a node is expanded when it computes ImageRole.
    model_->setExpandedProbe([this](const QModelIndex& i) { return view_->isExpanded(i); });

    openAll_ = new QAction(QStringLiteral("Открыть все"), this);
    closeAll_ = new QAction(QStringLiteral("Закрыть все"), this);
    connect(openAll_, &QAction::triggered, this, &TRubricator::expandAll);
    connect(closeAll_, &QAction::triggered, this, &TRubricator::collapseAll);
    view_->addAction(openAll_);
    view_->addAction(closeAll_);

    listButton_ = new QToolButton(this);
    listButton_->setObjectName(QStringLiteral("btnRubricList"));
    listButton_->setText(QStringLiteral("Показывать списком"));
    listButton_->setCheckable(true);
    // The current form's expansion and selection are saved, the other form's file is loaded, and
    // that form's earlier state is put back. On the first switch leftForms_ creates an empty
    // state, so nothing is expanded. The selected rubric name replaces the stored one.
    connect(listButton_, &QToolButton::clicked, this, [this](bool list) {
        auto form = list ? rubrics::RubricForm::List : rubrics::RubricForm::Tree;
        if (form == form_) return;
        // The form comes back as it was left; the chosen rubric goes along.
        FormState left = formState();
        leftForms_[form_] = left;
        loadForm(form, folder_);
        FormState back = leftForms_[form];
        back.selected = left.selected;
        putFormState(back);
        Q_EMIT formSwitched(form);
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(listButton_);
    layout->addWidget(view_);

    connect(view_, &QTreeView::pressed, this, &TRubricator::onPressed);
    connect(view_, &QTreeView::clicked, this, [this](const QModelIndex& index) {
        // A click reports only rubric nodes that are already current.
        if (index.data(TRubricTreeModel::IsRubricRole).toBool() && index == view_->currentIndex())
            Q_EMIT rubricClicked(index.data(TRubricTreeModel::NameRole).toByteArray());
    });
    connect(view_, &QTreeView::activated, this, [this](const QModelIndex& index) {
        if (index.data(TRubricTreeModel::IsRubricRole).toBool())
            Q_EMIT rubricActivated(index.data(TRubricTreeModel::NameRole).toByteArray());
    });
    connect(view_, &QTreeView::doubleClicked, this, &TRubricator::onDoubleClicked);
    connect(view_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                // restoring_ silences this while putFormState sets the current index.
                if (!restoring_ && current.isValid() &&
                    current.data(TRubricTreeModel::IsRubricRole).toBool())
                    Q_EMIT rubricSelected(current.data(TRubricTreeModel::NameRole).toByteArray());
            });
    // The open-group picture follows the expanded state.
    auto repaint = [this](const QModelIndex& i) {
        // Expansion is view state, not model data, so the model is told to refresh that row's
        // picture.
        Q_EMIT model_->dataChanged(i, i, {Qt::DecorationRole});
    };
    connect(view_, &QTreeView::expanded, this, repaint);
    connect(view_, &QTreeView::collapsed, this, repaint);
}

// The form's file is chosen by name. On a read error the view is left with an empty tree and the
// error text is returned; success returns an empty string. Open all and close all appear only in
// Tree form.
QString TRubricator::loadForm(rubrics::RubricForm form, const std::filesystem::path& folder) {
    folder_ = folder;
    form_ = form;
    listButton_->setChecked(form == rubrics::RubricForm::List);
    openAll_->setVisible(form == rubrics::RubricForm::Tree);
    closeAll_->setVisible(form == rubrics::RubricForm::Tree);
    const char* name = form == rubrics::RubricForm::List ? "RList.ktv" : "RTree.ktv";
    auto tree = rubrics::readRubricTree(resolveNoCase(folder, name));
    if (!tree) {
        model_->setTree({});
        return QString::fromStdString(tree.error().message);
    }
    tree->form = form;
    model_->setTree(std::move(*tree));
    return {};
}

// Walks every node, collapsed ones included, and records each expanded node as its path of names
// from the top. Only the selected node's own name is stored, not its path.
TRubricator::FormState TRubricator::formState() const {
    FormState state;
    std::function<void(const QModelIndex&, QByteArrayList)> walk = [&](const QModelIndex& parent,
                                                                       QByteArrayList path) {
        for (int r = 0; r < model_->rowCount(parent); ++r) {
            const QModelIndex i = model_->index(r, 0, parent);
            QByteArrayList here = path;
            here << i.data(TRubricTreeModel::NameRole).toByteArray();
            if (view_->isExpanded(i)) state.expanded << here;
            walk(i, here);
        }
    };
    walk({}, {});
    const QModelIndexList chosen = view_->selectionModel()->selectedIndexes();
    if (!chosen.isEmpty())
        state.selected = chosen.front().data(TRubricTreeModel::NameRole).toByteArray();
    return state;
}

// restoring_ stays true until the function returns. Nodes whose name path matches are expanded.
// The first rubric, at any depth, whose own name equals state.selected becomes current.
void TRubricator::putFormState(const FormState& state) {
    const QScopedValueRollback<bool> quiet(restoring_, true);
    QModelIndex chosen;
    std::function<void(const QModelIndex&, QByteArrayList)> walk = [&](const QModelIndex& parent,
                                                                       QByteArrayList path) {
        for (int r = 0; r < model_->rowCount(parent); ++r) {
            const QModelIndex i = model_->index(r, 0, parent);
            QByteArrayList here = path;
            here << i.data(TRubricTreeModel::NameRole).toByteArray();
            if (state.expanded.contains(here)) view_->expand(i);
            if (!chosen.isValid() && !state.selected.isEmpty() &&
                i.data(TRubricTreeModel::IsRubricRole).toBool() && here.back() == state.selected)
                chosen = i;
            walk(i, here);
        }
    };
    walk({}, {});
    if (!chosen.isValid()) return;
    view_->selectionModel()->setCurrentIndex(chosen, QItemSelectionModel::ClearAndSelect);
    // Shown when its groups are open (scrolling to it would open closed ones).
    for (QModelIndex p = chosen.parent(); p.isValid(); p = p.parent())
        if (!view_->isExpanded(p)) return;
    // Reached only when every ancestor of the chosen node is expanded.
    view_->scrollTo(chosen);
}

void TRubricator::filter(const std::string& text) {
    model_->filter(text);
    applyVisibility({});
    // Empty text means the filter was cleared, so the groups it opened are all closed again.
    if (text.empty()) view_->collapseAll();
}

// Hides rows the filter rejected. Children of hidden rows are not visited, so their rows keep
// their earlier hidden state.
void TRubricator::applyVisibility(const QModelIndex& parent) {
    for (int r = 0; r < model_->rowCount(parent); ++r) {
        QModelIndex i = model_->index(r, 0, parent);
        bool visible = i.data(TRubricTreeModel::VisibleRole).toBool();
        view_->setRowHidden(r, parent, !visible);
        if (visible && model_->rowCount(i) > 0) {
            applyVisibility(i);
            // A group shown for matches is opened so that they can be seen.
            if (form_ == rubrics::RubricForm::Tree) view_->expand(i);
        }
    }
}

void TRubricator::expandAll() {
    view_->expandAll();
}

void TRubricator::collapseAll() {
    view_->collapseAll();
}

// Signals are blocked, so clearing the selection emits no currentChanged and no rubricSelected.
void TRubricator::clearSelection() {
    const QSignalBlocker block(view_->selectionModel());
    view_->selectionModel()->clear();
}

void TRubricator::onPressed(const QModelIndex& index) {
    // A left press on a group's text or picture toggles it; the expand sign left of it is
    // handled by the tree itself.
    if (!index.isValid() || pressButton_ != Qt::LeftButton) return;
    // pressPos_ and pressButton_ come from eventFilter, which sees the press before the view emits
    // pressed. A press left of the item's rect falls in the indentation.
    if (pressPos_.x() < view_->visualRect(index).left()) return;
    if (model_->rowCount(index) > 0) view_->setExpanded(index, !view_->isExpanded(index));
}

// Collapses every sibling's whole subtree, deepest nodes first, then restores the clicked node's
// own state. With siblings A and B both open, double-clicking B closes A and everything below
// both, then reopens B alone.
void TRubricator::onDoubleClicked(const QModelIndex& index) {
    if (!index.isValid()) return;
    // Collapse every branch of the clicked node's level, then restore its own state.
    bool wasExpanded = view_->isExpanded(index);
    QModelIndex parent = index.parent();
    for (int r = 0; r < model_->rowCount(parent); ++r) {
        QModelIndex sibling = model_->index(r, 0, parent);
        std::function<void(const QModelIndex&)> collapse = [&](const QModelIndex& i) {
            for (int c = 0; c < model_->rowCount(i); ++c)
                collapse(model_->index(c, 0, i));
            view_->collapse(i);
        };
        collapse(sibling);
    }
    view_->setExpanded(index, wasExpanded);
}

// Watches only the viewport and always passes events on, so the view still handles them. A hand
// cursor marks leaves only. Leaving the viewport clears the hot row.
bool TRubricator::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view_->viewport()) {
        if (event->type() == QEvent::MouseMove) {
            auto* e = static_cast<QMouseEvent*>(event);
            QModelIndex i = view_->indexAt(e->position().toPoint());
            model_->setHot(i);
            // Passing over the rubricator takes the focus from the map.
            QWidget* focus = QApplication::focusWidget();
            // The map is recognised by its Qt meta-object class name.
            if (focus && focus->inherits("kalvor::mapui::TDataMap")) view_->setFocus();
            bool leaf = i.isValid() && model_->rowCount(i) == 0;
            view_->viewport()->setCursor(leaf ? Qt::PointingHandCursor : Qt::ArrowCursor);
        } else if (event->type() == QEvent::MouseButtonPress) {
            auto* e = static_cast<QMouseEvent*>(event);
            pressButton_ = e->button();
            pressPos_ = e->position().toPoint();
        } else if (event->type() == QEvent::Leave) {
            model_->setHot({});
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace kalvor::directoryui
