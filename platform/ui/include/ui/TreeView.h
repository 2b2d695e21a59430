#pragma once
// The tree view: Nodes in insertion order (counted from 1, by key), added
// relative to another node (tvwFirst 0, tvwLast 1, tvwNext 2, tvwPrevious 3,
// tvwChild 4); SelectedItem; ImageList. Events NodeClick(Node),
// Expand(Node), Collapse(Node), Click, DblClick.
#include <memory>

#include "automation/Callback.h"
#include "ui/CollectionObject.h"
#include "ui/Control.h"
#include "ui/KeyedItems.h"
#include "ui/Node.h"

namespace ui {

class TreeView : public Control {
public:
    static constexpr int tvwFirst = 0, tvwLast = 1, tvwNext = 2, tvwPrevious = 3, tvwChild = 4;

    TreeView();
    const automation::ClassInfo& classInfo() const override;
    const ScriptVerbs& scriptVerbs() const override;

    // Relative: nullptr for a root node.
    Node& addNode(Node* relative, int relationship, const std::string& key, const std::string& text,
                  const Variant& image = Variant(), const Variant& selectedImage = Variant());
    Node& node(const Variant& indexOrKey) const { return *nodes_.item(indexOrKey); }
    Node* findKey(const std::string& key) const { return nodes_.findKey(key).get(); }
    int nodeCount() const { return nodes_.count(); }
    void removeNode(const Variant& indexOrKey);  // with its children
    void clear();
    const std::vector<std::shared_ptr<Node>>& nodes() const { return nodes_.all(); }
    int indexOf(const Node* n) const { return nodes_.indexOf(n); }
    const std::vector<Node*>& roots() const { return roots_; }
    std::vector<Node*>& siblingsOf(Node& n);

    Node* selectedItem() const { return selected_; }
    void setSelectedItem(Node* n) { selected_ = n; }
    automation::ObjectPtr imageList() const { return imageList_; }
    void setImageList(automation::ObjectPtr v) { imageList_ = std::move(v); }

    std::shared_ptr<CollectionObject> nodesObject();
    int onNodeClick(automation::Callback<void(Node&)> handler);

    // The user clicks a node (by key or text): it becomes selected; NodeClick.
    void userPick(const std::string& which);
    void userSetValue(const std::string& value) override { userPick(value); }
    // The user expands or collapses a node: Expand / Collapse.
    void userExpand(const std::string& which, bool expand);
    bool canTakeFocus() const override { return true; }
    std::string valueText() const override;
    // Visible lines of the tree, indented by level.
    std::vector<std::string> lines() const;

private:
    Node& resolve(const std::string& which) const;
    KeyedItems<Node> nodes_;
    std::vector<Node*> roots_;
    Node* selected_ = nullptr;
    automation::ObjectPtr imageList_;
};

}  // namespace ui
