# Reads the programmatic identifiers that C++ files name, for the tier check
# (TierCheck.cmake), one line each:
#   R <file> <name>          a registration of <name>: add("<name>", ...),
#                            addGlobal(...), addClass<...>("<name>", {"<alias>"...})
#   I <file> <identifier>    a registration by a constant: add(<identifier>, ...)
#                            (of "Viewer::ProgId", the last part)
#   K <file> <identifier> <name>
#                            a constant of a name: <identifier> = "<name>"
#                            (or {"<name>"}), #define <identifier> "<name>"
#   N <file> <name>          a name written: a literal "A.B" (with dots)
# Comments are no code: a name in one is no name. A call whose arguments the
# formatter put on the next line is read as one line.

function uncomment(line,    out, i, n, c, quote) {
    out = ""
    n = length(line)
    quote = ""
    for (i = 1; i <= n; i++) {
        c = substr(line, i, 1)
        if (inblock) {
            if (c == "*" && substr(line, i + 1, 1) == "/") {
                inblock = 0
                i++
                out = out " "
            }
        } else if (quote != "") {
            out = out c
            if (c == "\\") {
                out = out substr(line, i + 1, 1)
                i++
            } else if (c == quote) {
                quote = ""
            }
        } else if (c == "/" && substr(line, i + 1, 1) == "/") {
            break
        } else if (c == "/" && substr(line, i + 1, 1) == "*") {
            inblock = 1
            i++
        } else {
            if (c == "\"" || c == "'")
                quote = c
            out = out c
        }
    }
    return out
}

# The registrations of <line>: each call's first argument, a literal or an
# identifier, and the aliases of a list that follows a literal at once.
# Answers the line without the names it registers, which it does not create.
function registrations(line,    rest, kept, name, list) {
    rest = line
    kept = ""
    while (match(rest, /(^|[^A-Za-z0-9_])(add|addGlobal|addClass<[^>]*>)[ \t]*\([ \t]*/)) {
        kept = kept substr(rest, 1, RSTART + RLENGTH - 1)
        rest = substr(rest, RSTART + RLENGTH)
        if (match(rest, /^"[^"]+"/)) {
            name = substr(rest, 2, RLENGTH - 2)
            if (name ~ /^[A-Za-z_][A-Za-z0-9_]*(\.[A-Za-z0-9_]+)+$/)
                print "R " FILENAME " " name
            rest = substr(rest, RLENGTH + 1)
            if (match(rest, /^[ \t]*,[ \t]*\{[^}]*\}/)) {
                list = substr(rest, 1, RLENGTH)
                rest = substr(rest, RLENGTH + 1)
                while (match(list, /"[A-Za-z_][A-Za-z0-9_]*(\.[A-Za-z0-9_]+)+"/)) {
                    print "R " FILENAME " " substr(list, RSTART + 1, RLENGTH - 2)
                    list = substr(list, RSTART + RLENGTH)
                }
            }
        } else if (match(rest, /^[A-Za-z_][A-Za-z0-9_:]*[ \t]*[,)]/)) {
            name = substr(rest, 1, RLENGTH - 1)
            sub(/[ \t]+$/, "", name)
            sub(/.*::/, "", name)
            print "I " FILENAME " " name
        }
    }
    return kept rest
}

# The constants of names <line> defines.
function constants(line,    rest, text, name) {
    if (match(line, /^[ \t]*#[ \t]*define[ \t]+[A-Za-z_][A-Za-z0-9_]*[ \t]+"[A-Za-z_][A-Za-z0-9_]*(\.[A-Za-z0-9_]+)+"/)) {
        text = substr(line, RSTART, RLENGTH)
        sub(/^[ \t]*#[ \t]*define[ \t]+/, "", text)
        name = text
        sub(/[ \t].*$/, "", name)
        sub(/^[^"]*"/, "", text)
        sub(/"$/, "", text)
        print "K " FILENAME " " name " " text
        return
    }
    rest = line
    while (match(rest, /[A-Za-z_][A-Za-z0-9_]*[ \t]*(\[\])?[ \t]*(=|\{)[ \t]*"[A-Za-z_][A-Za-z0-9_]*(\.[A-Za-z0-9_]+)+"/)) {
        text = substr(rest, RSTART, RLENGTH)
        rest = substr(rest, RSTART + RLENGTH)
        name = text
        sub(/[^A-Za-z0-9_].*$/, "", name)
        sub(/^[^"]*"/, "", text)
        sub(/"$/, "", text)
        print "K " FILENAME " " name " " text
    }
}

# The names <line> writes.
function names(line,    rest) {
    rest = line
    while (match(rest, /"[A-Za-z_][A-Za-z0-9_]*(\.[A-Za-z0-9_]+)+"/)) {
        print "N " FILENAME " " substr(rest, RSTART + 1, RLENGTH - 2)
        rest = substr(rest, RSTART + RLENGTH)
    }
}

FNR == 1 {
    inblock = 0
    carry = ""
}
{
    line = $0
    if (inblock || index(line, "/"))
        line = uncomment(line)
    if (carry != "") {
        line = carry " " line
        carry = ""
    }
    if (line ~ /(^|[^A-Za-z0-9_])(add|addGlobal|addClass<[^>]*>)[ \t]*\([ \t]*$/) {
        carry = line
        next
    }
    if (index(line, "add"))
        line = registrations(line)
    if (index(line, "\"")) {
        constants(line)
        names(line)
    }
}
