# Reads the programmatic identifiers that C++ files name, for the tier check
# (TierCheck.cmake). Run as
#   awk -f TierNames.awk pass=1 <every file read> pass=2 <the libraries' own files>
# The first pass reads the constants of names in every file a library reads
# (its own, and the headers of the libraries it builds on); the second reads
# what the libraries' own files register and name. One line each:
#   K <file> <identifier> <name>
#                            (first pass) a constant of a name: <identifier> = "<name>"
#                            (or {"<name>"}, ("<name>"), = T("<name>")),
#                            #define <identifier> "<name>", in a namespace or a class
#   L <file> <identifier> <name>
#                            (first pass) the same inside a function, which
#                            only its own file may register by
#   R <file> <name>          a registration of <name>: add("<name>", ...),
#                            addGlobal(...), addClass<...>("<name>", {"<alias>"...})
#   I <file> <identifier>    a registration by a constant: add(<identifier>, ...)
#                            (of "Viewer::ProgId", the last part)
#   N <file> <name>          a name written: a literal "A.B" (with dots)
#   U <file> <identifier>    a constant of a name that the first pass found,
#                            named outside a registration (of "host::ProgId",
#                            the last part): the name it holds is created
# Comments are no code: a name in one is no name. A call whose arguments the
# formatter put on the next line is read as one line.

function uncomment(line,    out, i, n, c, quote, at, before) {
    # (Most lines: a comment after code that holds no literal.)
    if (!inblock) {
        at = index(line, "//")
        before = substr(line, 1, at - 1)
        if (at && !index(before, "\"") && !index(before, "'") && !index(before, "/*"))
            return before
    }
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
# Answers the line without the names and constants it registers, which it
# does not create.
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
            rest = substr(rest, RLENGTH)
            sub(/[ \t]+$/, "", name)
            sub(/.*::/, "", name)
            print "I " FILENAME " " name
        }
    }
    return kept rest
}

function constant(name, text) {
    sub(/^[^"]*"/, "", text)
    sub(/".*$/, "", text)
    if (local > 0) {
        print "L " FILENAME " " name " " text
    } else {
        print "K " FILENAME " " name " " text
        known[name] = 1
    }
}

# Follows the braces of <line>: "local" counts those open that are no
# namespace's, class's or enumeration's (a function's body, a block, an
# initializer), what a statement said before its brace telling which.
function braces(line,    rest, c, at) {
    if (index(line, "\"") || index(line, "'"))
        gsub(/"([^"\\]|\\.)*"|'([^'\\]|\\.)*'/, "\"\"", line)
    rest = line
    while (match(rest, /[{};]/)) {
        c = substr(rest, RSTART, 1)
        statement = statement " " substr(rest, 1, RSTART - 1)
        rest = substr(rest, RSTART + 1)
        if (c == "{") {
            depth++
            if (statement ~ /(^|[^A-Za-z0-9_])(namespace|class|struct|union|enum)([^A-Za-z0-9_]|$)/ && statement !~ /[()=]/ ||
                statement ~ /extern[ \t]*""[ \t]*$/) {
                kind[depth] = "scope"
            } else {
                kind[depth] = "local"
                local++
            }
        } else if (c == "}" && depth > 0) {
            if (kind[depth] == "local")
                local--
            depth--
        }
        statement = ""
    }
    statement = statement " " rest
}

# The constants of names <line> defines: "<identifier> = "A.B"" (or {"A.B"}),
# "<identifier> = T("A.B")", and "<type> <identifier>("A.B")" (or {"A.B"}),
# where a word that is no keyword stands before the identifier, so that a
# call ("return CreateObject("A.B")") is no constant.
function constants(line,    rest, text, name, before) {
    if (match(line, /^[ \t]*#[ \t]*define[ \t]+[A-Za-z_][A-Za-z0-9_]*[ \t]+"[A-Za-z_][A-Za-z0-9_]*(\.[A-Za-z0-9_]+)+"/)) {
        text = substr(line, RSTART, RLENGTH)
        sub(/^[ \t]*#[ \t]*define[ \t]+/, "", text)
        name = text
        sub(/[ \t].*$/, "", name)
        constant(name, text)
        return
    }
    rest = line
    while (match(rest, /[A-Za-z_][A-Za-z0-9_]*[ \t]*(\[\])?[ \t]*=[ \t]*(\{|[A-Za-z_][A-Za-z0-9_:<>]*[ \t]*[({])?[ \t]*"[A-Za-z_][A-Za-z0-9_]*(\.[A-Za-z0-9_]+)+"/)) {
        text = substr(rest, RSTART, RLENGTH)
        rest = substr(rest, RSTART + RLENGTH)
        name = text
        sub(/[^A-Za-z0-9_].*$/, "", name)
        constant(name, text)
    }
    rest = line
    while (match(rest, /[A-Za-z0-9_>*&][ \t*&]+[A-Za-z_][A-Za-z0-9_]*[ \t]*(\[\])?[ \t]*[({][ \t]*"[A-Za-z_][A-Za-z0-9_]*(\.[A-Za-z0-9_]+)+"[ \t]*[)}]/)) {
        before = substr(rest, 1, RSTART)
        text = substr(rest, RSTART + 1, RLENGTH - 1)
        rest = substr(rest, RSTART + RLENGTH)
        if (before ~ /(^|[^A-Za-z0-9_])(return|co_return|co_yield|throw|case|else|do|new|delete|sizeof|typeid|and|or|not)$/)
            continue
        sub(/^[ \t*&]+/, "", text)
        name = text
        sub(/[^A-Za-z0-9_].*$/, "", name)
        constant(name, text)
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

# The constants of names that <line> names (outside its literals).
function uses(line,    rest, word) {
    gsub(/"([^"\\]|\\.)*"/, "\"\"", line)
    rest = line
    while (match(rest, /[A-Za-z_][A-Za-z0-9_]*/)) {
        word = substr(rest, RSTART, RLENGTH)
        rest = substr(rest, RSTART + RLENGTH)
        if (word in known)
            print "U " FILENAME " " word
    }
}

FNR == 1 {
    inblock = 0
    carry = ""
    depth = 0
    local = 0
    statement = ""
}
{
    line = $0
    if (inblock || index(line, "/"))
        line = uncomment(line)
    if (pass == 1) {
        if (index(line, "\"") && line ~ /"[A-Za-z_][A-Za-z0-9_]*\.[A-Za-z0-9_]/)
            constants(line)
        if (line ~ /[{};]/ && line !~ /^[ \t]*#/)
            braces(line)
        else if (line !~ /^[ \t]*#/)
            statement = statement " " line
        next
    }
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
    if (index(line, "\"") && line ~ /"[A-Za-z_][A-Za-z0-9_]*\.[A-Za-z0-9_]/)
        names(line)
    uses(line)
}
