/*
 * Keeps a user's settings as typed values in named sections, stored one row per value in
 * t_HostUserProfile under user, profile and file name. Load fills a dictionary of section
 * dictionaries and remembers the rows as they were stored; callers change the dictionary, and Save
 * flattens it again and writes the differences. That remembered copy is valid for one profile and
 * file name only, so saving under another name replaces everything stored there. Values travel as
 * text beside a type number, which storedType, storedText and readStoredValue must agree on.
 */
#include "host/UserProfile.h"

#include <cstdio>
#include <stdexcept>

#include "ado/Connection.h"
#include "automation/Registry.h"
#include "host/AccountSet.h"
#include "host/LoginProperties.h"
#include "host/WriteTransaction.h"

namespace host {
namespace {

// The connection and the user id come from the same login string, so the rows written belong to
// the user of that account set.
struct Login {
    std::shared_ptr<ado::Connection> db;
    int32_t userId;
};

Login currentLogin() {
    std::string props = AccountSet::currentLoginProperties();
    return Login{AccountSet::open(props), LoginProperties::parse(props).userId()};
}

// Some types are widened: a Byte comes back from storage as an Integer and a Single as a Double.
// Whatever has no case of its own is kept as text, type 8.
int16_t storedType(const automation::Variant& v) {
    switch (v.type()) {
        case automation::VarType::Integer:
        case automation::VarType::Byte: return 2;
        case automation::VarType::Long: return 3;
        case automation::VarType::LongLong: return 20;
        case automation::VarType::Single:
        case automation::VarType::Double: return 5;
        case automation::VarType::Currency: return 6;
        case automation::VarType::Date: return 7;
        case automation::VarType::Boolean: return 11;
        default: return 8;
    }
}

// Seventeen significant digits bring any double back unchanged: 0.1 is written as
// 0.10000000000000001 and reads as the same value.
std::string exactText(double d) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.17g", d);
    return buffer;
}

std::string storedText(const automation::Variant& v, int16_t type) {
    switch (type) {
        case 5: return exactText(v.toDouble());
        // The scaled integer is stored, so a currency amount never passes through a double.
        case 6: return std::to_string(v.toCurrency().scaled);
        case 7: return exactText(v.toDate().serial);
        case 11: return v.toBool() ? "1" : "0";
        default: return v.textOrEmpty();
    }
}

automation::Variant readStoredValue(const std::string& t, int16_t type) {
    switch (type) {
        case 2: return automation::Variant(static_cast<int16_t>(std::stol(t)));
        case 3: return automation::Variant(static_cast<int32_t>(std::stol(t)));
        case 20: return automation::Variant(static_cast<long long>(std::stoll(t)));
        case 5: return automation::Variant(std::stod(t));
        case 6: return automation::Variant(automation::Currency::fromScaled(std::stoll(t)));
        case 7: return automation::Variant(automation::Date{std::stod(t)});
        case 11: return automation::Variant(t == "1");
        default: return automation::Variant(t);
    }
}

// A stored value as the type it was saved with; a row whose text does not
// read as that type (changed by hand) is a clear type mismatch.
automation::Variant readValue(const sqldb::Value& text, int16_t type) {
    // A null keeps no type: it comes back as an empty Variant whatever type the row names.
    if (text.isNull()) return automation::Variant();
    std::string t = text.toText();
    try {
        // std::stol and its kin throw invalid_argument or out_of_range, both logic_error, so text
        // that is no number and numbers too large end in the same handler.
        return readStoredValue(t, type);
    } catch (const std::logic_error&) {
        automation::raise(automation::err::TypeMismatch, "ZarCorvBASE.UserProfile.Load",
                          "The stored profile value \"" + t + "\" is not of its type " + std::to_string(type) + ".");
    }
}

}  // namespace

void UserProfile::load(const std::string& profileName, const std::string& fileName) {
    auto login = currentLogin();
    auto result = runSql(*login.db,
                         "select FSection, FKey, FValueType, FValue from t_HostUserProfile "
                         "where FUserID = ? and FProfile = ? and FFileName = ? order by FSection, FKey",
                         {login.userId, profileName, fileName});
    sections_ = lumo::Dictionary::create();
    loaded_.clear();
    // The name stays unset until all rows are read. If a value raises midway, the half-filled copy
    // is not taken as the state to compare with.
    loadedName_.reset();
    auto* rows = result.lastResultSet();
    for (size_t r = 0; rows && r < rows->rowCount(); ++r) {
        std::string section = rows->at(r, 0).toText();
        auto existing = sections_->item(section);
        std::shared_ptr<lumo::Dictionary> values;
        if (existing.isObject()) values = std::dynamic_pointer_cast<lumo::Dictionary>(existing.obj());
        // The first row of a section creates its dictionary; the later ones find it and add to it.
        if (!values) {
            values = lumo::Dictionary::create();
            sections_->setItem(section, automation::Variant(values));
        }
        auto type = static_cast<int16_t>(rows->at(r, 2).toInteger());
        values->setItem(rows->at(r, 1).toText(), readValue(rows->at(r, 3), type));
        const auto& text = rows->at(r, 3);
        // The text is remembered as the row has it, not as storedText would write it. A double
        // stored as "1.50" therefore differs from "1.5" at the next save and is rewritten.
        loaded_[{section, rows->at(r, 1).toText()}] =
            StoredValue{type, text.isNull() ? std::nullopt : std::optional<std::string>(text.toText())};
    }
    loadedName_.emplace(profileName, fileName);
}

// Gives the dictionary in the same shape as the remembered rows, so that save can compare the two
// key by key.
UserProfile::StoredRows UserProfile::currentRows() const {
    StoredRows rows;
    for (const auto& section : sections_->entries()) {
        auto values =
            section.value.isObject() ? std::dynamic_pointer_cast<lumo::Dictionary>(section.value.obj()) : nullptr;
        if (!values) continue;
        for (const auto& entry : values->entries()) {
            // Objects have no stored form and are left out. To save, such a key looks removed, so
            // a row loaded for it is deleted.
            if (entry.value.isObject()) continue;
            int16_t type = storedType(entry.value);
            rows[{section.key, entry.key}] = StoredValue{
                type, entry.value.isNull() ? std::nullopt : std::optional<std::string>(storedText(entry.value, type))};
        }
    }
    return rows;
}

// After loading A=1 and B=2, saving A=1, B=3 and C=4 under the same names leaves A's row alone,
// and deletes and inserts those of B and C.
void UserProfile::save(const std::string& profileName, const std::string& fileName) {
    auto login = currentLogin();
    const bool sinceLoad = loadedName_ && loadedName_->first == profileName && loadedName_->second == fileName;
    StoredRows rows = currentRows();
    std::string sql;
    std::vector<sqldb::Value> params;
    auto removeRow = [&](const std::pair<std::string, std::string>& key) {
        sql +=
            "delete from t_HostUserProfile where FUserID = ? and FProfile = ? and FFileName = ? "
            "and FSection = ? and FKey = ?\n";
        // Each statement's parameters must be appended together with its text, in the same order,
        // because the whole batch runs as one call.
        params.insert(params.end(), {login.userId, profileName, fileName, key.first, key.second});
    };
    if (!sinceLoad) {
        sql += "delete from t_HostUserProfile where FUserID = ? and FProfile = ? and FFileName = ?\n";
        params.insert(params.end(), {login.userId, profileName, fileName});
    } else {
        for (const auto& [key, value] : loaded_)
            if (!rows.contains(key)) removeRow(key);
    }
    for (const auto& [key, value] : rows) {
        if (sinceLoad) {
            auto before = loaded_.find(key);
            if (before != loaded_.end() && before->second == value) continue;
            // The delete comes first even for a key that was not loaded, so a row written for it
            // meanwhile is replaced and not doubled.
            removeRow(key);
        }
        sql +=
            "insert into t_HostUserProfile (FUserID, FProfile, FFileName, FSection, FKey, FValueType, FValue) "
            "values (?, ?, ?, ?, ?, ?, ?)\n";
        params.insert(params.end(), {login.userId, profileName, fileName, key.first, key.second, value.type,
                                     value.text ? sqldb::Value(*value.text) : sqldb::Value()});
    }
    // Without differences no transaction is opened. If the batch raises, the transaction's
    // destructor rolls back, and the remembered rows stay as they were because they are replaced
    // only after the commit.
    if (!sql.empty()) {
        // The profile's rows change together, beside whatever else writes.
        host::WriteTransaction write(login.db);
        runSql(*login.db, sql, params);
        write.commit();
    }
    // What is stored now is what this profile holds.
    loaded_ = std::move(rows);
    loadedName_.emplace(profileName, fileName);
}

const automation::ClassInfo& UserProfile::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<UserProfile>("UserProfile", [](auto& c) {
        c.method("Load", &UserProfile::load);
        c.method("Save", &UserProfile::save);
        c.property("Dictionary", &UserProfile::dictionary);
    });
    return info;
}

void registerUserProfile() { automation::Registry::instance().addClass<UserProfile>("ZarCorvBASE.UserProfile"); }

}  // namespace host
