#pragma once
// The process-wide text tools ("Lumo.StringTools"), made on first use.
// Lengths are bytes of the ANSI code page, GBK: a Chinese character counts
// 2, and a cut never splits one (vb::gbk).
//
// Late-bound members:
// - ByteLen (text); ByteLeft (text, n): at most n bytes; ByteMid (text,
//   start, [length]): from byte `start` (from 1), `length` bytes or to the end.
// - ValueOr (value, default): `default` when the value has none: Null (a
//   database field), Empty, or the empty text; else the value. An object
//   (a field) counts by its default value.
// - FormatText (template, values): "%1", "%2", ... replaced by the values in
//   order (an array, a Vector, or one single value); a number beyond the
//   values stays as written; Null shows as the empty text.
// - Settings: the settings object (Reg).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "automation/ClassInfo.h"
#include "automation/Object.h"
#include "automation/Variant.h"
#include "lumo/Reg.h"

namespace lumo {

class StringTools : public automation::Object {
public:
    static std::shared_ptr<StringTools> instance();

    int32_t byteLen(std::string_view text) const;
    std::string byteLeft(std::string_view text, int32_t bytes) const;
    std::string byteMid(std::string_view text, int32_t start, std::optional<int32_t> length = std::nullopt) const;
    automation::Variant valueOr(const automation::Variant& value, const automation::Variant& fallback) const;
    std::string formatText(std::string_view templateText, const automation::Variant& values) const;
    std::string formatText(std::string_view templateText, const std::vector<std::string>& values) const;
    std::shared_ptr<Reg> settings() const { return settings_; }

    const automation::ClassInfo& classInfo() const override;

private:
    std::string formatTextMember(std::string_view templateText, const automation::Variant& values) {
        return formatText(templateText, values);
    }
    automation::Variant valueOrMember(const automation::Variant& value, const automation::Variant& fallback) {
        return valueOr(value, fallback);
    }
    std::shared_ptr<Reg> settingsMember() { return settings_; }

    std::shared_ptr<Reg> settings_ = Reg::create();
};

}  // namespace lumo
