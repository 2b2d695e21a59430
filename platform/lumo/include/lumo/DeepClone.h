#pragma once
// Deep copies of the Lumo containers inside a value: dictionaries, long
// dictionaries and vectors are cloned (each once, so children shared within
// the source stay shared, and cycles end); other objects are kept by
// reference; plain values are copied.
#include <memory>
#include <unordered_map>

#include "automation/Object.h"
#include "automation/Variant.h"

namespace lumo {

class Dictionary;
class LongDictionary;
class Vector;

class DeepClone {
public:
    automation::Variant value(const automation::Variant& v);
    std::shared_ptr<Dictionary> dictionary(const Dictionary& source);
    std::shared_ptr<LongDictionary> longDictionary(const LongDictionary& source);
    std::shared_ptr<Vector> vector(const Vector& source);

private:
    std::unordered_map<const automation::Object*, automation::ObjectPtr> done_;
};

}  // namespace lumo
