/*
 * Stands in for a database connection and turns its work into lines of text, without touching a
 * database. RecordingConnections holds the one log and numbers the connections as its factory
 * makes them, so the order of calls can be read across connections. A test hands factory() to the
 * code it drives, runs its units, then compares transactions() or the raw log with the expected
 * lines.
 */
#pragma once
// A connection that records what the transaction states do with it, into a
// log shared by all connections of a test ("c1 open", "c2 BEGIN", ...).
#include <memory>
#include <string>
#include <vector>

#include "ZarGlobal/UnitConnection.h"
#include "automation/DynamicObject.h"

class RecordingConnection : public ZarGlobal::UnitConnection {
public:
    // Members are initialised in the order they are declared, so name_ must stay declared before
    // object_, which is built from it.
    RecordingConnection(std::shared_ptr<std::vector<std::string>> log, int id)
        : log_(std::move(log)),
          name_("c" + std::to_string(id)),
          object_(std::make_shared<automation::DynamicObject>(name_)) {}

    bool isOpen() const override { return open_; }
    void open(const std::string& connectString) override {
        write("open " + connectString);
        open_ = true;
    }
    // Leaves no line in the log; tests read the field instead. It stays -1 until a timeout is set,
    // which keeps "never set" apart from a real 0.
    void setCommandTimeout(int32_t seconds) override { timeout = seconds; }
    void close() override {
        write("close");
        open_ = false;
    }
    void execute(const std::string& sql) override { write(sql); }
    void setCursorLocation(int32_t location) override { write("cursor " + std::to_string(location)); }
    void beginTrans() override { write("BEGIN"); }
    void commitTrans() override {
        write("COMMIT");
        // The line is written before the error is raised, so a failed commit still shows COMMIT in
        // the log.
        if (failCommit) automation::raise(-2147467259, "Test", "commit failed");
    }
    void rollbackTrans() override { write("ROLLBACK"); }
    automation::ObjectPtr object() override { return object_; }

    bool failCommit = false;
    int32_t timeout = -1;
    const std::string& name() const { return name_; }

private:
    void write(const std::string& what) { log_->push_back(name_ + " " + what); }
    std::shared_ptr<std::vector<std::string>> log_;
    std::string name_;
    automation::ObjectPtr object_;
    bool open_ = false;
};

// Hands out numbered recording connections and keeps them for the test.
struct RecordingConnections {
    std::shared_ptr<std::vector<std::string>> log = std::make_shared<std::vector<std::string>>();
    std::vector<std::shared_ptr<RecordingConnection>> made;

    ZarGlobal::UnitConnectionFactory factory() {
        // The factory captures this object by pointer, so this object must outlive the factory and
        // must not be moved.
        return [this] {
            // The id is the count before the insertion plus one: the first connection is "c1" and
            // sits at made[0], the third is "c3" at made[2].
            made.push_back(std::make_shared<RecordingConnection>(log, static_cast<int>(made.size()) + 1));
            return made.back();
        };
    }
    // The log without the session statements of each connection request.
    std::vector<std::string> transactions() const {
        // The filter looks for its words anywhere in a line, so a connect string containing
        // "cursor" would also hide its open line.
        std::vector<std::string> r;
        for (const auto& line : *log)
            if (line.find("SET ") == std::string::npos && line.find("DBCC") == std::string::npos &&
                line.find("cursor") == std::string::npos)
                r.push_back(line);
        return r;
    }
};
