/*
 * Copies the rows of one recordset into another, which is first given the same fields and then
 * opened, all through late-bound calls. getData makes a plain copy and reports errors itself;
 * getData1 adds a PrimaryIndex column that numbers the groups of rows sharing a key, and lets
 * errors reach the caller. Both run through copy, where busy_ keeps out a second copy started
 * while events are handled and cancel_ is polled to stop early.
 */
#include "ZarVBF/Retrieve.h"

#include "ZarVBF/ErrorReporting.h"
#include "automation/SafeArray.h"
#include "ui/Application.h"
#include "vb/Strings.h"

namespace ZarVBF {

using automation::Variant;

namespace {

constexpr int32_t adNumeric = 131;
constexpr int32_t adDecimal = 14;
constexpr int32_t adInteger = 3;

automation::ArrayPtr arrayOf(int32_t count) {
    return automation::SafeArray::create(automation::VarType::Variant, {{0, count}});
}

// The test is one-sided: a is the remembered key and b the row's. Keys A1, a1, Null, B2 fall into
// groups 1, 1, 1, 2, since case is ignored and the Null row joins the group before it.
bool sameKey(const Variant& a, const Variant& b) {
    if (b.isNull()) return true;  // a Null key never starts a group of its own
    return vb::LCase(a.toString()) == vb::LCase(b.toString());
}

// Clears Busy however the copy ends.
struct CopyRun {
    bool& busy;
    ~CopyRun() { busy = false; }
};

}  // namespace

void Retrieve::copy(const automation::ObjectPtr& source, const automation::ObjectPtr& target,
                    const std::string* primaryKey) {
    // The refusal must come before CopyRun exists; otherwise leaving this call would clear the
    // flag of the copy already running.
    if (busy_) automation::raise(automation::err::PermissionDenied, "ZarVBF.Retrieve", "Permission denied");
    if (!source || !target) automation::raise(automation::err::ObjectNotSet, "ZarVBF.Retrieve");
    busy_ = true;
    cancel_ = false;
    // From here on, each return and each error resets busy_.
    CopyRun run{busy_};
    automation::ObjectPtr sourceFields = source->get("Fields").toObject();
    automation::ObjectPtr targetFields = target->get("Fields").toObject();
    const int32_t n = sourceFields->get("Count").toLong();
    if (n < 1) automation::raise(automation::err::InvalidCall, "ZarVBF.Retrieve", "The source recordset has no fields");
    const bool grouped = primaryKey != nullptr;
    const int32_t width = grouped ? n + 1 : n;
    auto positions = arrayOf(width);
    auto values = arrayOf(width);
    int32_t keyField = 0;
    for (int32_t i = 0; i < n; ++i) {
        automation::ObjectPtr field = sourceFields->get("Item", i).toObject();
        std::string name = field->get("Name").toString();
        int32_t type = field->get("Type").toLong();
        if (grouped && type == adNumeric) type = adDecimal;
        targetFields->call("Append", name, type, field->get("DefinedSize"), field->get("Attributes"));
        // Positions count from 0 in the order of the Append calls, so the target must come in
        // without fields of its own.
        positions->at(i) = Variant(i);
        // keyField stays 0 when no name matches, and the first field then serves as the key.
        if (grouped && vb::LCase(name) == vb::LCase(*primaryKey) && keyField == 0) keyField = i;
    }
    if (grouped) {
        targetFields->call("Append", "PrimaryIndex", adInteger);
        positions->at(n) = Variant(n);
    }
    // ADO takes new fields only while the recordset is closed, so Open has to follow the last
    // Append.
    target->call("Open");
    if (grouped) primaryCount_ = 0;
    Variant remembered = Variant::null();
    int32_t group = 0;
    while (!source->get("EOF").toBool()) {
        // Handling events here gives the user a chance to cancel between blocks; it is also how a
        // second call can arrive during a copy.
        ui::DoEvents();
        if (cancel_ && !grouped) return;
        Variant rows = source->call("GetRows", BlockRows);
        const auto& block = *rows.arr();
        // GetRows puts fields in the first dimension and rows in the second.
        for (int32_t r = block.lbound(2); r <= block.ubound(2); ++r) {
            for (int32_t i = 0; i < n; ++i) values->at(i) = block.at(i, r);
            if (grouped) {
                const Variant& key = block.at(keyField, r);
                if (remembered.isNull()) {
                    ++group;
                    ++primaryCount_;
                    remembered = key;
                } else if (!sameKey(remembered, key)) {
                    // A grouped copy stops only where the key changes, so the last group written
                    // is complete. The plain copy stops between blocks instead.
                    if (cancel_) return;
                    ++group;
                    ++primaryCount_;
                    remembered = key;
                }
                values->at(n) = Variant(group);
            }
            target->call("AddNew", Variant(positions), Variant(values));
        }
    }
}

void Retrieve::getData(const automation::ObjectPtr& source, const automation::ObjectPtr& target) {
    const bool otherCopyRunning = busy_;
    try {
        copy(source, target, nullptr);
    } catch (const automation::AutomationError& e) {
        Variant error(std::to_string(e.number()) + " " + e.source() + ": " + e.description());
        writeErrorLog(error, "[ZarVBF]Retrieve::GetData()");
        showErrorDialog(Variant(e.number()));
        // A refusal leaves the copy that is running alone.
        if (otherCopyRunning) busy_ = true;
        // The error ends here, logged and shown, so the caller sees no failure.
        automation::Err().clear();
    }
}

// Only neighbouring rows are compared, so the source should be sorted by the key: A, B, A gives
// groups 1, 2, 3.
void Retrieve::getData1(const automation::ObjectPtr& source, const automation::ObjectPtr& target,
                        const std::string& primaryKey) {
    copy(source, target, &primaryKey);
}

const automation::ClassInfo& Retrieve::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<Retrieve>("Retrieve", [](auto& c) {
        c.property("Busy", &Retrieve::busy, &Retrieve::setBusy);
        c.property("PrimaryCount", &Retrieve::primaryCount, &Retrieve::setPrimaryCount);
        c.method("Cancel", &Retrieve::cancel);
        c.method("GetData", &Retrieve::getData);
        c.method("GetData1", &Retrieve::getData1);
    });
    return info;
}

}  // namespace ZarVBF
