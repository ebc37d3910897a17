// SPDX-License-Identifier: MIT
#include "directory/ui/RubricTreeModel.h"

#include "directory/rubrics/RubricFilter.h"
#include "directory/ui/CardIcons.h"
#include "platform/Cp1251Qt.h"

#include <QColor>

namespace kalvor::directoryui {

using rubrics::TRubricNode;

TRubricTreeModel::TRubricTreeModel(QObject* parent) : QAbstractItemModel(parent) {}

// The node addresses are recorded after the move into tree_, because indexes carry those addresses
// as internal pointers. For every node, places_ maps the address to its parent and row, which lets
// parent() answer without searching. hot_ is cleared because its node no longer exists.
void TRubricTreeModel::setTree(rubrics::TRubricTree tree) {
    beginResetModel();
    tree_ = std::move(tree);
    places_.clear();
    std::function<void(const std::vector<TRubricNode>&, const TRubricNode*)> index =
        [&](const std::vector<TRubricNode>& nodes, const TRubricNode* parent) {
            for (std::size_t i = 0; i < nodes.size(); ++i) {
                places_[&nodes[i]] = {parent, static_cast<int>(i)};
                index(nodes[i].children, &nodes[i]);
            }
        };
    index(tree_.roots, nullptr);
    hot_ = QPersistentModelIndex();
    endResetModel();
}

// The recursion visits every node, hidden ones included, because hiding is left to the view; each
// level gets one dataChanged over all its rows.
void TRubricTreeModel::filter(const std::string& text) {
    rubrics::filterRubricTree(tree_, text);
    // Pictures and visibility changed everywhere; the view re-reads VisibleRole.
    std::function<void(const QModelIndex&)> touch = [&](const QModelIndex& parent) {
        int n = rowCount(parent);
        if (n == 0) return;
        Q_EMIT dataChanged(index(0, 0, parent), index(n - 1, 0, parent));
        for (int r = 0; r < n; ++r)
            touch(index(r, 0, parent));
    };
    touch({});
}

// Only the previous and the new hot rows are repainted, and only their picture roles.
void TRubricTreeModel::setHot(const QModelIndex& i) {
    if (i == hot_) return;
    QModelIndex old = hot_;
    hot_ = i;
    if (old.isValid()) Q_EMIT dataChanged(old, old, {Qt::DecorationRole, ImageRole});
    if (i.isValid()) Q_EMIT dataChanged(i, i, {Qt::DecorationRole, ImageRole});
}

const TRubricNode* TRubricTreeModel::node(const QModelIndex& i) const {
    return i.isValid() ? static_cast<const TRubricNode*>(i.internalPointer()) : nullptr;
}

const std::vector<TRubricNode>& TRubricTreeModel::childrenOf(const QModelIndex& parent) const {
    const TRubricNode* n = node(parent);
    return n ? n->children : tree_.roots;
}

// The internal pointer is the node's address inside its parent's children vector. Any column but
// 0, or a row out of range, gives an invalid index.
QModelIndex TRubricTreeModel::index(int row, int column, const QModelIndex& parent) const {
    const auto& nodes = childrenOf(parent);
    if (row < 0 || column != 0 || row >= static_cast<int>(nodes.size())) return {};
    return createIndex(row, 0, const_cast<TRubricNode*>(&nodes[static_cast<std::size_t>(row)]));
}

// Two lookups: the child's place gives its parent node, and the parent's own place gives the row
// to report.
QModelIndex TRubricTreeModel::parent(const QModelIndex& child) const {
    const TRubricNode* n = node(child);
    if (!n) return {};
    const TRubricNode* p = places_.at(n).parent;
    if (!p) return {};
    return createIndex(places_.at(p).row, 0, const_cast<TRubricNode*>(p));
}

int TRubricTreeModel::rowCount(const QModelIndex& parent) const {
    if (parent.column() > 0) return 0;
    return static_cast<int>(childrenOf(parent).size());
}

int TRubricTreeModel::columnCount(const QModelIndex&) const {
    return 1;
}

QVariant TRubricTreeModel::data(const QModelIndex& i, int role) const {
    const TRubricNode* n = node(i);
    if (!n) return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return cp1251::toQString(n->name);
    case Qt::DecorationRole:
        return rubricIcon(data(i, ImageRole).toInt());
    case ImageRole: {
        // A negative picture index means none and is returned as is. Otherwise an expanded group
        // adds 1 and the hot row adds 2, so base 4, expanded and hovered, gives 7.
        int image = n->shownImage();
        if (image < 0) return image;
        if (expanded_ && !n->children.empty() && expanded_(i)) image += 1;
        if (i == hot_) image += 2;
        return image;
    }
    case Qt::ForegroundRole:
        // Only leaves get a colour; groups use the view's default.
        if (!n->children.empty()) return {};
        return n->emphasised ? QColor(234, 183, 25) : QColor(0, 0, 160);
    case IsRubricRole:
        return n->isRubric;
    case NameRole:
        return QByteArray::fromStdString(n->name);
    case VisibleRole:
        return n->visible;
    default:
        return {};
    }
}

Qt::ItemFlags TRubricTreeModel::flags(const QModelIndex& i) const {
    if (!i.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

} // namespace kalvor::directoryui
