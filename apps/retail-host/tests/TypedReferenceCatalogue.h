#pragma once
// Every box of the program that takes another record by typing (a
// customer, a clerk, a card type, a settlement, a lessee, a cashier...), as
// data: where it is, what it takes, how a typed text is taken, and the walk
// that proves it, as the script commands (ui/Script.h) a clerk types.
//
// It is the one source of docs/typed-references.md (renderTypedReferences),
// which a test holds equal to it; the walk (TypedReferenceWalkTests.cpp)
// types into each box the number or name of a record, which the box must
// hold, and a text that names none, which must be refused naming the box or
// leave the box holding and showing nothing: never shown and ignored; and a
// name two records share, which is refused as shared.
//
//     for (const TypedReference& r : typedReferences())
//         play("run " + r.run, r.open + r.typing("阳光商贸有限公司") + "expect " + r.held + " 102\n" ...);
#include <span>
#include <string>
#include <vector>

namespace hosttest {

struct TypedReference {
    std::string run;   // the window: `retail-host run <run>`
    std::string form;  // the form that holds the box
    std::string box;   // "txtCust", "InputTool(8)"
    std::string what;  // what it takes, as the host's lookup names it ("客户")
    std::string how;   // what becomes of a typed text, for the table
    // SQLite SQL on the account set run before the walk: records of its own.
    std::vector<std::string> prepare = {};
    std::string open = "";     // from the window's first form to the box's form
    std::string leave = "";    // after "{t}" is typed into the box: what leaves it
    std::string held = "";     // what the box holds of the record taken: "txtCust.Tag", "InputTool(8).ItemID"
    std::string named = "";    // a record's number or name
    std::string heldSql = "";  // SQL of what the box then holds
    std::string unknown = "";  // a text that names none, where "不存在的<what>" is too long for the box
    // After a text naming none was typed and the box left: what the clerk is
    // told, or sees (a dialog's words, script lines).
    std::string refused = "";
    // A record of the same kind named as `named` (SQLite SQL that makes it,
    // and that removes it again): the name then typed is refused as shared
    // (`shared`, as `refused`), the number asked for. "": `named` is a number.
    std::string namesake = "", unshare = "", shared = "";
    std::string close = "";     // back out of the window, which may ask about what was typed
    std::string unwalked = "";  // where it is not walked: why
};

std::span<const TypedReference> typedReferences();

// The Markdown page docs/typed-references.md.
std::string renderTypedReferences();

}  // namespace hosttest
