// A middle library that creates a class a windows library registers, by its
// name in Qt's type registry: QMetaType::fromName("FormWindow").create().
// The registry is declared as its header declares it (a compile of that
// header would cost the check's test more than the case is worth).
class QByteArrayView;
class QMetaType {
public:
    static QMetaType fromName(QByteArrayView name);
    void* create(const void* copy = nullptr) const;
};
auto qtByName = &QMetaType::fromName;
