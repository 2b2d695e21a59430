/*
 * Works out a tree node's place, selection and path, and publishes them to automation. The node
 * has its own parent and text, while selection, neighbours and index are asked of the owning
 * TreeView at each call. A node without an owner therefore has no neighbours, isn't selected and
 * has index 0.
 */
#include "ui/Node.h"

#include <algorithm>

#include "automation/ClassInfo.h"
#include "ui/TreeView.h"

namespace ui {

bool Node::selected() const { return owner_ && owner_->selectedItem() == this; }

// Clears the selection only if it is this node, so unselecting one node leaves another's selection
// alone.
void Node::setSelected(bool v) {
    if (!owner_) return;
    if (v) owner_->setSelectedItem(this);
    else if (selected()) owner_->setSelectedItem(nullptr);
}

// Searches the owner's sibling list at every call, so the cost grows with the number of siblings;
// the last one gives null.
Node* Node::next() const {
    if (!owner_) return nullptr;
    auto& s = owner_->siblingsOf(const_cast<Node&>(*this));
    auto it = std::find(s.begin(), s.end(), this);
    return it != s.end() && it + 1 != s.end() ? *(it + 1) : nullptr;
}

Node* Node::previous() const {
    if (!owner_) return nullptr;
    auto& s = owner_->siblingsOf(const_cast<Node&>(*this));
    auto it = std::find(s.begin(), s.end(), this);
    return it != s.end() && it != s.begin() ? *(it - 1) : nullptr;
}

int Node::index() const { return owner_ ? owner_->indexOf(this) : 0; }

// Builds from the root down: "b" under "a" gives a\b. A backslash inside a text isn't escaped.
std::string Node::fullPath() const { return parent_ ? parent_->fullPath() + "\\" + text_ : text_; }

namespace {
// Shares ownership with the receiver, so the node must already be held by a shared_ptr.
automation::Variant nodeOrNothing(Node* n) {
    return n ? automation::Variant(n->shared_from_this()) : automation::Variant::nothing();
}
}  // namespace

const automation::ClassInfo& Node::classInfo() const {
    static const automation::ClassInfo info = [] {
        automation::ClassInfo i("Node");
        automation::ClassBuilder<Node> c(i);
        c.property("Text", &Node::text, &Node::setText).asDefault();
        c.property("Key", &Node::key);
        c.property("Tag", &Node::tag, &Node::setTag);
        c.property("Image", &Node::image, &Node::setImage);
        c.property("SelectedImage", &Node::selectedImage, &Node::setSelectedImage);
        c.property("Expanded", &Node::expanded, &Node::setExpanded);
        c.property("Selected", &Node::selected, &Node::setSelected);
        c.property("ForeColor", &Node::foreColor, &Node::setForeColor);
        c.property("Bold", &Node::bold, &Node::setBold);
        c.property("Children", &Node::children);
        c.property("Index", &Node::index);
        c.property("FullPath", &Node::fullPath);
        c.raw("Parent", 0, 0, [](Node& n, std::span<automation::Variant>) { return nodeOrNothing(n.parent()); });
        c.raw("Child", 0, 0, [](Node& n, std::span<automation::Variant>) { return nodeOrNothing(n.child()); });
        c.raw("Next", 0, 0, [](Node& n, std::span<automation::Variant>) { return nodeOrNothing(n.next()); });
        c.raw("Previous", 0, 0, [](Node& n, std::span<automation::Variant>) { return nodeOrNothing(n.previous()); });
        return i;
    }();
    return info;
}

}  // namespace ui
