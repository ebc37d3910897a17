// SPDX-License-Identifier: MIT
#pragma once
// The rubricator's nodes as an item model. The model owns the tree; hidden nodes (filtering)
// stay in the model and the view hides their rows. Texts go out as Unicode.
#include "directory/rubrics/RubricTree.h"

#include <QAbstractItemModel>
#include <QPersistentModelIndex>
#include <functional>
#include <unordered_map>

namespace kalvor::directoryui {

class TRubricTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    enum Role {
        ImageRole = Qt::UserRole + 1, // the picture index shown now (expanded and hot applied)
        IsRubricRole,
        NameRole,    // CP1251 bytes of the name (QByteArray)
        VisibleRole, // not hidden by the filter
    };

    explicit TRubricTreeModel(QObject* parent = nullptr);

    void setTree(rubrics::TRubricTree tree);
    const rubrics::TRubricTree& tree() const { return tree_; }
    // Filters by CP1251 text and tells the views (modelReset keeps nothing selected).
    void filter(const std::string& text);
    // Which nodes are expanded (for the open-group picture) and which one is under the mouse.
    void setExpandedProbe(std::function<bool(const QModelIndex&)> probe) { expanded_ = probe; }
    void setHot(const QModelIndex& index);

    const rubrics::TRubricNode* node(const QModelIndex& index) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    const std::vector<rubrics::TRubricNode>& childrenOf(const QModelIndex& parent) const;

    rubrics::TRubricTree tree_;
    // For each node, its parent node (nullptr at the top) and its row there.
    struct Place {
        const rubrics::TRubricNode* parent;
        int row;
    };
    std::unordered_map<const rubrics::TRubricNode*, Place> places_;
    std::function<bool(const QModelIndex&)> expanded_;
    QPersistentModelIndex hot_;
};

} // namespace kalvor::directoryui
