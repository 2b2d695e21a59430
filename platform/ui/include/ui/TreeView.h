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

    // The user clicks a node (by key or text): the focus comes to the tree,
    // the node becomes selected; NodeClick, Click.
    void userPick(const std::string& which);
    void userPickNode(Node& node);
    void userSetValue(const std::string& value) override { userPick(value); }
    // The right button on a node: it is picked as a click picks it.
    void userRightClickNode(Node& node) { userPickNode(node); }
    // A double-click on a node: picked, DblClick, and a node with children
    // opens or closes.
    void userDblClickNode(Node& node);
    // The user expands or collapses a node: Expand / Collapse.
    void userExpand(const std::string& which, bool expand);
    void userExpandNode(Node& node, bool expand);
    bool canTakeFocus() const override { return true; }
    bool wantsKey(int keyCode, int) const override { return isPageKey(keyCode); }
    std::string valueText() const override;
    // Visible lines of the tree, indented by level.
    std::vector<std::string> lines() const;

    Node& resolve(const std::string& which) const;

protected:
    // The keys that move through the nodes shown (Up, Down, Home, End; Right
    // opens a node or goes to its first child, Left closes it or goes to its
    // parent) pick the node they reach, as a click does.
    void defaultKeyDown(int& keyCode, int shift) override;

private:
    // The nodes shown, in the order they are drawn (children of open nodes).
    std::vector<Node*> shownNodes() const;
    KeyedItems<Node> nodes_;
    std::vector<Node*> roots_;
    Node* selected_ = nullptr;
    automation::ObjectPtr imageList_;
};

}  // namespace ui
