#pragma once
// Test stand-ins for the popup name list ("ZarNLLib2.NameList",
// "ZarNLLib.NameList") and the subclasser ("QelSubClassLib.SubClass"),
// until the real ones are there: the row store keeps texts and pictures and
// asks for a row whose key cell is empty; Show and ShowLocation read the
// first rows as a list window would and record which of them was called.
#include <memory>
#include <string>
#include <vector>

#include "automation/ClassInfo.h"

namespace fakepopup {

class Data : public automation::Object {
public:
    int32_t rows() const { return rows_; }
    void setRows(int32_t v);
    int32_t cols() const { return cols_; }
    void setCols(int32_t v);
    int32_t boundCol = 1;
    int32_t boundCol2 = 1;
    int32_t getBoundCol() const { return boundCol; }
    void setBoundCol(int32_t v) { boundCol = v; }
    int32_t getBoundCol2() const { return boundCol2; }
    void setBoundCol2(int32_t v) { boundCol2 = v; }
    std::string text(int32_t row, int32_t col);
    void setText(int32_t row, int32_t col, const std::string& v);
    automation::Variant picture(int32_t row) const;
    void setPicture(int32_t row, const automation::Variant& v);
    void sort();
    const automation::ClassInfo& classInfo() const override;

private:
    std::string& cell(int32_t row, int32_t col);
    int32_t rows_ = 0, cols_ = 0;
    std::vector<std::vector<std::string>> texts_;
    std::vector<automation::Variant> pictures_;
};

class NameList : public automation::Object {
public:
    explicit NameList(bool secondBuild) : secondBuild_(secondBuild), data_(std::make_shared<Data>()) {}
    std::shared_ptr<Data> data() const { return data_; }
    int32_t objectWindow = 0;
    bool noKeyDownKeyUp = false;
    bool visible = false;
    bool notLocate = false;
    bool shownWithoutLocate = false;  // NotLocate at the last Show
    std::string lastCall;             // "Show", "ShowLocation", "Hide"
    int shows = 0;

    int32_t getObjectWindow() const { return objectWindow; }
    void setObjectWindow(int32_t v) { objectWindow = v; }
    void setFont(const automation::Variant&) {}
    automation::Variant font() const { return {}; }
    bool getNoKeyDownKeyUp() const { return noKeyDownKeyUp; }
    void setNoKeyDownKeyUp(bool v) { noKeyDownKeyUp = v; }
    bool getVisible() const { return visible; }
    bool getNotLocate() const { return notLocate; }
    void setNotLocate(bool v) { notLocate = v; }
    std::shared_ptr<Data> getData() const { return data_; }
    int32_t enterWindowProc(int32_t, int32_t, int32_t, int32_t, bool& execProc) {
        execProc = true;
        return 0;
    }
    void leaveWindowProc(int32_t, int32_t, int32_t, int32_t) {}
    bool onKeyDown(int16_t&, int16_t&) { return false; }
    bool onKeyUp(int16_t&, int16_t&) { return false; }
    std::string getSelLeftString(int32_t hWnd, const automation::Variant& includePoint);
    void show();
    void showLocation();
    void hide();
    void detach1() { visible = false; }
    const automation::ClassInfo& classInfo() const override;

private:
    void readRows();
    bool secondBuild_;
    std::shared_ptr<Data> data_;
};

// The popups the tests made, newest last.
std::vector<std::weak_ptr<NameList>>& made();
std::shared_ptr<NameList> newest();

// Registers the stand-ins (again: replaces earlier registrations).
void registerFakes();

}  // namespace fakepopup
