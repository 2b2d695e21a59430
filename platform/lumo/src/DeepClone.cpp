/*
 * Clones a value by mutual recursion: value() picks the clone method for the container it meets,
 * and that method hands the children back to value(). The calls share done_, which maps a source's
 * address to its clone. It keeps no source alive, so the sources must outlive the DeepClone.
 */
#include "lumo/DeepClone.h"

#include "lumo/Dictionary.h"
#include "lumo/LongDictionary.h"
#include "lumo/Vector.h"

namespace lumo {

using automation::Variant;

Variant DeepClone::value(const Variant& v) {
    if (!v.isObject() || v.isNothing()) return v;
    const automation::Object* o = v.obj().get();
    if (auto it = done_.find(o); it != done_.end()) return Variant(it->second);
    if (auto d = dynamic_cast<const Dictionary*>(o)) return Variant(dictionary(*d));
    if (auto d = dynamic_cast<const LongDictionary*>(o)) return Variant(longDictionary(*d));
    if (auto d = dynamic_cast<const Vector*>(o)) return Variant(vector(*d));
    return v;
}

std::shared_ptr<Dictionary> DeepClone::dictionary(const Dictionary& source) {
    auto clone = Dictionary::create();
    // Recorded before the children are visited: a dictionary that holds itself meets this entry in
    // value() and gets the clone; recorded afterwards, it would recurse without end.
    done_[&source] = clone;
    clone->reserve(source.entries().size());
    for (const auto& e : source.entries()) clone->setItem(e.key, value(e.value));
    return clone;
}

std::shared_ptr<LongDictionary> DeepClone::longDictionary(const LongDictionary& source) {
    auto clone = LongDictionary::create();
    done_[&source] = clone;
    for (const auto& e : source.entries()) clone->setItem(e.key, value(e.value));
    return clone;
}

std::shared_ptr<Vector> DeepClone::vector(const Vector& source) {
    auto clone = Vector::create();
    done_[&source] = clone;
    clone->reserve(source.items().size());
    for (const auto& item : source.items()) clone->add(value(item));
    return clone;
}

}  // namespace lumo
