# Boils `readelf -W -s <objects and archives>` (or `readelf -W -S`) down to
# what the tier check (TierCheckSymbols.cmake) reads, one line each:
#   F <file>           the object (an archive's member as "archive(member)")
#                      whose lines follow
#   S <section>        a section it holds whose name the linker makes
#                      __start_/__stop_ symbols for (a C identifier)
#   U <symbol>         a symbol it uses undefined (a weak reference too)
#   D <symbol>         a symbol it defines strongly
#   W <symbol> <n>...  at the end: a symbol some object uses that no object
#                      defines strongly, with the objects (by the number of
#                      their F line, from 1) that hold a weak copy of it
#   O <symbol> <n>...  at the end: a symbol some object defines strongly,
#                      with the objects that hold a weak definition of it,
#                      which the strong one replaces in a program holding both
# Symbols keep their version ("dlopen@GLIBC_2.34"). The files named in
# `outside` (libraries from outside the tree, read last) give only
#   D <symbol>         a symbol they define that an object before them uses,
#                      without its version
BEGIN {
    inside = 1
    n = split(outside, names, " ")
    for (i = 1; i <= n; i++)
        isOutside[names[i]] = 1
}
/^File: / {
    files++
    file = substr($0, 7)
    inside = !(file in isOutside)
    print "F " file
    next
}
!inside && $1 ~ /^[0-9]+:$/ && NF >= 8 {
    if ($7 != "UND" && ($5 == "GLOBAL" || $5 == "WEAK" || $5 == "UNIQUE")) {
        name = $8
        sub(/@.*$/, "", name)
        if (name in used && !(name in told)) {
            told[name] = 1
            print "D " name
        }
    }
    next
}
/^  \[ *[0-9]+\] [A-Za-z_][A-Za-z0-9_]* / {
    sub(/^  \[ *[0-9]+\] /, "")
    print "S " $1
    next
}
$1 ~ /^[0-9]+:$/ && NF >= 8 {
    bind = $5
    if (bind != "GLOBAL" && bind != "WEAK" && bind != "UNIQUE")
        next
    name = $8
    if ($7 == "UND") {
        print "U " name
        used[name] = 1
    } else if (bind == "GLOBAL") {
        print "D " name
        strong[name] = 1
    } else if (index(weak[name], " " files " ") == 0) {
        weak[name] = weak[name] " " files " "
    }
}
END {
    for (name in weak) {
        held = weak[name]
        gsub(/  +/, " ", held)
        sub(/ $/, "", held)
        if (name in strong)
            print "O " name held
        else if (name in used)
            print "W " name held
    }
}
