/*
 * Holds a tree of nodes with its selection and open state, and plays a user's picks, double clicks
 * and arrow keys on it. nodes_ owns the nodes, while roots_, children_, parent_ and selected_ are
 * plain pointers to them, so adding, removing and clearing have to keep these in step. owner_
 * marks membership and is cleared on removal; picking and expanding check it before they act.
 * Arrow keys and the pick and expand verbs end in userPickNode or userExpandNode, which change the
 * state first and raise the events after.
 */
#include "ui/TreeView.h"

#include <algorithm>
#include <functional>

#include "automation/ClassInfo.h"
#include "ui/ActionRefusal.h"
#include "ui/Types.h"
#include "ui/Texts.h"

namespace ui {

TreeView::TreeView() : Control("TreeView") {}

std::vector<Node*>& TreeView::siblingsOf(Node& n) { return n.parent_ ? n.parent_->children_ : roots_; }

Node& TreeView::addNode(Node* relative, int relationship, const std::string& key, const std::string& text,
                        const Variant& image, const Variant& selectedImage) {
    auto n = std::make_shared<Node>();
    n->owner_ = this;
    n->key_ = key;
    n->text_ = text;
    n->image_ = image;
    n->selectedImage_ = selectedImage;
    nodes_.insert(n);
    Node* raw = n.get();
    if (!relative) {
        roots_.push_back(raw);
    } else if (relationship == tvwChild) {
        raw->parent_ = relative;
        relative->children_.push_back(raw);
    } else {
        // A sibling shares relative's parent. With siblings A and B and relative A, tvwPrevious
        // gives N A B, tvwNext gives A N B, and a value with no case of its own gives A B N.
        raw->parent_ = relative->parent_;
        auto& s = siblingsOf(*relative);
        auto it = std::find(s.begin(), s.end(), relative);
        switch (relationship) {
            case tvwFirst: s.insert(s.begin(), raw); break;
            case tvwPrevious: s.insert(it, raw); break;
            case tvwNext: s.insert(it + 1, raw); break;
            default: s.push_back(raw); break;
        }
    }
    return *raw;
}

void TreeView::removeNode(const Variant& k) {
    auto n = nodes_.item(k);
    // The whole subtree is gathered before anything is removed, because children_ holds plain
    // pointers that would dangle once nodes_ lets go of a child.
    std::vector<Node*> doomed;
    std::function<void(Node*)> collect = [&](Node* x) {
        doomed.push_back(x);
        for (Node* c : x->children_) collect(c);
    };
    collect(n.get());
    auto& s = siblingsOf(*n);
    s.erase(std::remove(s.begin(), s.end(), n.get()), s.end());
    for (Node* d : doomed) {
        if (selected_ == d) selected_ = nullptr;
        d->owner_ = nullptr;
        // The index is looked up again for each node, since a removal can shift the ones after it.
        nodes_.remove(Variant(nodes_.indexOf(d)));
    }
}

void TreeView::clear() {
    // A node may live on through a reference held elsewhere; its null owner_ makes userPickNode
    // and userExpandNode refuse it.
    for (auto& n : nodes_.all()) n->owner_ = nullptr;
    nodes_.clear();
    roots_.clear();
    selected_ = nullptr;
}

Node& TreeView::resolve(const std::string& which) const {
    // Keys win over texts: if one node has the key "A" and another the text "A", the first is
    // taken. Among equal texts the earliest in nodes_ wins.
    if (Node* n = findKey(which)) return *n;
    for (const auto& n : nodes_.all())
        if (n->text() == which) return *n;
    refuseAction(*this, uierr::ElementNotFound, uiText("{}中没有“{}”这一项。", {fieldText(*this), which}));
}

int TreeView::onNodeClick(automation::Callback<void(Node&)> h) {
    return on("NodeClick", [h = std::move(h)](std::span<Variant> a) {
        if (auto n = std::dynamic_pointer_cast<Node>(a[0].toObject())) h(*n);
    });
}

void TreeView::userPick(const std::string& which) { userPickNode(resolve(which)); }

void TreeView::userPickNode(Node& n) {
    if (n.owner_ != this) refuseAction(*this, uierr::ElementNotFound, uiText("{}中没有这个节点。", {fieldText(*this)}));
    // Held so that a handler that removes the node cannot free it while this method still uses it.
    auto keep = n.shared_from_this();
    if (!hasFocus() && !setFocus()) return;
    selected_ = &n;
    Variant args[] = {Variant(keep)};
    raise("NodeClick", args);
    raise("Click");
}

void TreeView::userDblClickNode(Node& n) {
    auto keep = n.shared_from_this();
    userPickNode(n);
    // The focus may have stopped the pick, or a handler may have moved the selection; if n is not
    // selected, the double click ends here.
    if (selected_ != &n) return;
    raise("DblClick");
    // owner_ is checked again because a "DblClick" handler may have removed the node. A node
    // without children is not toggled.
    if (n.owner_ == this && !n.children_.empty()) userExpandNode(n, !n.expanded_);
}

void TreeView::userExpand(const std::string& which, bool expand) { userExpandNode(resolve(which), expand); }

void TreeView::userExpandNode(Node& n, bool expand) {
    if (n.owner_ != this) refuseAction(*this, uierr::ElementNotFound, uiText("{}中没有这个节点。", {fieldText(*this)}));
    n.expanded_ = expand;
    // A node closed over the selected one: the selection comes up to it, as the tree shows it.
    if (!expand)
        for (Node* s = selected_ ? selected_->parent_ : nullptr; s; s = s->parent_)
            if (s == &n) {
                // With A over B over C and C selected, closing A climbs from B to A and selects A.
                // No "NodeClick" is raised for this move.
                selected_ = &n;
                break;
            }
    Variant args[] = {Variant(n.shared_from_this())};
    raise(expand ? "Expand" : "Collapse", args);
}

// Lists the rows from top to bottom: each node, then its children if it is open. A closed node
// hides everything below it, even descendants still marked open.
std::vector<Node*> TreeView::shownNodes() const {
    std::vector<Node*> shown;
    std::function<void(const std::vector<Node*>&)> walk = [&](const std::vector<Node*>& nodes) {
        for (Node* n : nodes) {
            shown.push_back(n);
            if (n->expanded_) walk(n->children_);
        }
    };
    walk(roots_);
    return shown;
}

void TreeView::defaultKeyDown(int& keyCode, int shift) {
    if (shift & (vbCtrlMask | vbAltMask)) return;
    const std::vector<Node*> shown = shownNodes();
    if (shown.empty()) return;
    const auto at = std::find(shown.begin(), shown.end(), selected_);
    // -1 means no visible selection. Down then takes min(0, last) and Up max(-2, 0), so both land
    // on the first row. On the last of three rows Down gives min(3, 2) = 2 and stays there.
    const int i = at == shown.end() ? -1 : static_cast<int>(at - shown.begin());
    const int last = static_cast<int>(shown.size()) - 1;
    Node* next = nullptr;
    switch (keyCode) {
        case key::Down: next = shown[static_cast<size_t>(std::min(i + 1, last))]; break;
        case key::Up: next = shown[static_cast<size_t>(std::max(i - 1, 0))]; break;
        case key::Home: next = shown.front(); break;
        case key::End: next = shown.back(); break;
        // Right opens a closed node first and steps to its first child on the next press; a node
        // without children ignores it.
        case key::Right:
            if (i < 0) next = shown.front();
            else if (selected_->children_.empty()) return;
            else if (!selected_->expanded_) return userExpandNode(*selected_, true);
            else next = selected_->children_.front();
            break;
        // Left closes an open node first and climbs on the next press. A root's parent_ is null,
        // so next stays null and nothing happens.
        case key::Left:
            if (i < 0) next = shown.front();
            else if (selected_->expanded_ && !selected_->children_.empty()) return userExpandNode(*selected_, false);
            else next = selected_->parent_;
            break;
        default: return;
    }
    if (next && next != selected_) userPickNode(*next);
}

std::vector<std::string> TreeView::lines() const {
    std::vector<std::string> out;
    std::function<void(Node*, int)> walk = [&](Node* n, int level) {
        // A selected node "Paper" with the key "p", one level down, reads "  > Paper  [p]": two
        // spaces for the level, then the mark.
        out.push_back(std::string(static_cast<size_t>(level) * 2, ' ') + (n == selected_ ? "> " : "  ") + n->text() +
                      (n->key().empty() ? "" : "  [" + n->key() + "]"));
        if (n->expanded_)
            for (Node* c : n->children_) walk(c, level + 1);
    };
    for (Node* r : roots_) walk(r, 0);
    return out;
}

std::string TreeView::valueText() const { return selected_ ? selected_->text() : std::string(); }

std::shared_ptr<CollectionObject> TreeView::nodesObject() {
    CollectionObject::Operations ops;
    ops.count = [this] { return nodeCount(); };
    ops.item = [this](const Variant& k) { return Variant(nodes_.item(k)); };
    ops.add = [this](std::span<Variant> a) {
        // Add([Relative], [Relationship], [Key], [Text], [Image], [SelectedImage])
        Node* relative = nullptr;
        // Relative may be a node object or a key that nodes_ looks up; missing or Empty adds a
        // root.
        if (!a[0].isMissing() && !a[0].isEmpty()) {
            if (a[0].isObject()) relative = dynamic_cast<Node*>(a[0].toObject().get());
            else relative = nodes_.item(a[0]).get();
        }
        int rel = a[1].isMissing() ? tvwLast : a[1].toLong();
        std::string key = a[2].isMissing() ? std::string() : a[2].toString();
        std::string text = a[3].isMissing() ? std::string() : a[3].toString();
        Variant image = a[4].isMissing() ? Variant() : a[4];
        Variant sel = a[5].isMissing() ? Variant() : a[5];
        return Variant(addNode(relative, rel, key, text, image, sel).shared_from_this());
    };
    ops.remove = [this](const Variant& k) { removeNode(k); };
    ops.clear = [this] { clear(); };
    return std::make_shared<CollectionObject>("Nodes", weak_from_this(), std::move(ops));
}

const automation::ClassInfo& TreeView::classInfo() const {
    static const automation::ClassInfo info = [] {
        automation::ClassInfo i("TreeView");
        i.inherit(Control::commonMembers());
        automation::ClassBuilder<TreeView> c(i);
        c.raw("Nodes", 0, 0, [](TreeView& s, std::span<Variant>) { return Variant(s.nodesObject()); });
        c.raw("SelectedItem", 0, 0, [](TreeView& s, std::span<Variant>) {
            return s.selectedItem() ? Variant(s.selectedItem()->shared_from_this()) : Variant::nothing();
        });
        // raw() was given only a getter, so the setter is attached to the member afterwards, while
        // the info is still local and not yet shared.
        auto& m = const_cast<automation::ClassInfo::Member&>(*i.member(i.idOfName("SelectedItem")));
        m.set = [](automation::Object& o, std::span<Variant>, const Variant& v) {
            static_cast<TreeView&>(o).setSelectedItem(dynamic_cast<Node*>(v.toObject().get()));
        };
        c.objectProperty("ImageList", &TreeView::imageList, &TreeView::setImageList);
        return i;
    }();
    return info;
}

const ScriptVerbs& TreeView::scriptVerbs() const {
    static const ScriptVerbs verbs(
        {
            verbFor<TreeView>("pick", "<node>", "按关键字或文字选一个节点",
                              [](TreeView& c, VerbArgs a) { c.userPick(a[0]); }),
            verbFor<TreeView>("set", "<node>", "同 pick", [](TreeView& c, VerbArgs a) { c.userPick(a[0]); }),
            verbFor<TreeView>("rightclick", "<node>", "用右键单击一个节点（它成为选中的节点）",
                              [](TreeView& c, VerbArgs a) { c.userRightClickNode(c.resolve(a[0])); }),
            verbFor<TreeView>("dblclick", "<node>", "双击一个节点（选中它，并展开或折叠它）",
                              [](TreeView& c, VerbArgs a) { c.userDblClickNode(c.resolve(a[0])); }),
            verbFor<TreeView>("expand", "<node>", "展开一个节点，显示它下面的内容",
                              [](TreeView& c, VerbArgs a) { c.userExpand(a[0], true); }),
            verbFor<TreeView>("collapse", "<node>", "折叠一个节点",
                              [](TreeView& c, VerbArgs a) { c.userExpand(a[0], false); }),
        },
        &Control::scriptVerbs());
    return verbs;
}

}  // namespace ui
