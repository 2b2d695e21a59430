/*
 * Holds what a tree view shows for one entry, together with the entry's links to its neighbours.
 * The public setters for text, tag, images, colour, bold and expansion just store the value. The
 * key and the links have no public setter; the tree view reaches them as a friend.
 */
#pragma once
// A node of a tree view: Key, Text, Tag, Image, SelectedImage, Expanded,
// Selected, Parent, Children, Child, Next, Previous, Index, FullPath.
#include <memory>
#include <string>
#include <vector>

#include "automation/Object.h"
#include "automation/Variant.h"

namespace ui {

class TreeView;

class Node : public automation::Object {
public:
    const automation::ClassInfo& classInfo() const override;

    const std::string& key() const { return key_; }
    const std::string& text() const { return text_; }
    void setText(const std::string& v) { text_ = v; }
    const std::string& tag() const { return tag_; }
    void setTag(const std::string& v) { tag_ = v; }
    const automation::Variant& image() const { return image_; }
    void setImage(const automation::Variant& v) { image_ = v; }
    const automation::Variant& selectedImage() const { return selectedImage_; }
    void setSelectedImage(const automation::Variant& v) { selectedImage_ = v; }
    bool expanded() const { return expanded_; }
    void setExpanded(bool v) { expanded_ = v; }
    // No field of the node backs this, unlike expanded_ and bold_.
    bool selected() const;
    void setSelected(bool v);
    int32_t foreColor() const { return foreColor_; }
    void setForeColor(int32_t v) { foreColor_ = v; }
    bool bold() const { return bold_; }
    void setBold(bool v) { bold_ = v; }
    Node* parent() const { return parent_; }
    const std::vector<Node*>& childNodes() const { return children_; }
    int children() const { return static_cast<int>(children_.size()); }
    // Null for a leaf, so a walk down the tree must test the result first.
    Node* child() const { return children_.empty() ? nullptr : children_.front(); }
    Node* next() const;
    Node* previous() const;
    int index() const;
    std::string fullPath() const;

private:
    friend class TreeView;
    TreeView* owner_ = nullptr;
    Node* parent_ = nullptr;
    // Raw pointers keep no node alive: a destroyed child still listed here would leave
    // childNodes() and child() handing out a dangling pointer.
    std::vector<Node*> children_;
    std::string key_, text_, tag_;
    automation::Variant image_, selectedImage_;
    bool expanded_ = false;
    int32_t foreColor_ = 0;
    bool bold_ = false;
};

}  // namespace ui
