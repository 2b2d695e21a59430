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
# formatter put on the next line is read as one line. Literals are read as
# the compiler reads them: a raw one (R"(A.B)") as any other, and those that
# stand side by side joined ("A." "B", on a line or from one to the next),
# a macro of a literal among them (#define PREFIX "A." ... PREFIX "B"). A macro that registers what it is
# given (#define REGISTER(id) add(id, ...)) is a registration wherever it
# is called.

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

# <line> with its raw literals written as plain ones, each macro of a
# literal that stands beside a literal (or another one) written as its
# literal, and literals that stand side by side joined.
function literals(line,    bare) {
    if (index(line, "R\""))
        line = raws(line)
    # (The line with its literals emptied tells whether anything stands
    # beside one.)
    bare = line
    gsub(/"([^"\\]|\\.)*"/, "\"\"", bare)
    besides = bare ~ /[A-Za-z_][A-Za-z0-9_]*[ \t]*""|""[ \t]*[A-Za-z_]/
    if (besides && macros && bare ~ macroNames)
        line = expand(line)
    if (bare ~ /""[ \t]*""/ || besides && macros && bare ~ macroNames)
        line = joined(line)
    return line
}

# <line> with each raw literal on it (R"(...)", R"x(...)x", with a prefix
# or none) written as a plain one.
function raws(line,    out, at, delim, ending, body, end) {
    out = ""
    while (match(line, /(^|[^A-Za-z0-9_"])(u8|u|U|L)?R"[^ ()\\\t"]*\(/)) {
        at = RSTART + RLENGTH
        delim = substr(line, RSTART, RLENGTH - 1)
        sub(/^.*R"/, "", delim)
        ending = ")" delim "\""
        end = index(substr(line, at), ending)
        if (!end)
            break  # (one that goes on past the line)
        body = substr(line, at, end - 1)
        gsub(/\\/, "\\\\", body)
        gsub(/"/, "\\\"", body)
        out = out substr(line, 1, RSTART) "\"" body "\""
        line = substr(line, at + end - 1 + length(ending))
    }
    return out line
}

# <line> with each macro of a literal that stands beside a literal, or
# beside another such macro, written as its literal.
function expand(line,    word, out, i, n, c, quote, before, after, j) {
    out = ""
    n = length(line)
    quote = ""
    for (i = 1; i <= n; i++) {
        c = substr(line, i, 1)
        if (quote != "") {
            out = out c
            if (c == "\\") {
                out = out substr(line, i + 1, 1)
                i++
            } else if (c == quote) {
                quote = ""
            }
        } else if (c ~ /[A-Za-z_]/) {
            for (j = i; j <= n && substr(line, j, 1) ~ /[A-Za-z0-9_]/; j++)
                ;
            word = substr(line, i, j - i)
            if (word in macro) {
                before = out
                sub(/[ \t]+$/, "", before)
                after = substr(line, j)
                sub(/^[ \t]+/, "", after)
                if (before ~ /"$/ || after ~ /^"/ || after ~ /^[A-Za-z_]/ && beside(after)) {
                    out = out macro[word]
                    i = j - 1
                    continue
                }
            }
            out = out word
            i = j - 1
        } else {
            if (c == "\"" || c == "'" && substr(line, i - 1, 1) !~ /[A-Za-z0-9_]/)
                quote = c
            out = out c
        }
    }
    return out
}

# <text> starts with a macro of a literal.
function beside(text) {
    match(text, /^[A-Za-z_][A-Za-z0-9_]*/)
    return substr(text, 1, RLENGTH) in macro
}

# <line> with literals that stand side by side ("A." "B") joined.
function joined(line,    out, i, n, c, quote, j) {
    out = ""
    n = length(line)
    quote = ""
    for (i = 1; i <= n; i++) {
        c = substr(line, i, 1)
        if (quote != "") {
            if (c == "\\") {
                out = out c substr(line, i + 1, 1)
                i++
                continue
            }
            if (c == quote && quote == "\"") {
                for (j = i + 1; j <= n && substr(line, j, 1) ~ /[ \t]/; j++)
                    ;
                if (substr(line, j, 1) == "\"") {
                    i = j
                    continue
                }
            }
            out = out c
            if (c == quote)
                quote = ""
        } else {
            if (c == "\"" || c == "'" && substr(line, i - 1, 1) !~ /[A-Za-z0-9_]/)
                quote = c
            out = out c
        }
    }
    return out
}

# The macro defined by <line> (all of it, its continuations joined): a
# macro of a literal ("macro"), or one that registers what it is given
# ("registers": the argument it registers, from 1).
function definition(line,    name, params, body, count, list, k, rest, arg) {
    sub(/^[ \t]*#[ \t]*define[ \t]+/, "", line)
    if (match(line, /^[A-Za-z_][A-Za-z0-9_]*[ \t]+/) && substr(line, RLENGTH + 1) ~ /^"/) {
        name = line
        sub(/[ \t].*$/, "", name)
        body = literals(substr(line, RLENGTH + 1))
        sub(/[ \t]+$/, "", body)
        if (body ~ /^"([^"\\]|\\.)*"$/) {
            if (!(name in macro))
                macroList = (macros++ ? macroList "|" : "") name
            macroNames = "(^|[^A-Za-z0-9_])(" macroList ")([^A-Za-z0-9_]|$)"
            macro[name] = body
        }
        return
    }
    if (!match(line, /^[A-Za-z_][A-Za-z0-9_]*\([^()]*\)/))
        return
    name = line
    sub(/\(.*$/, "", name)
    params = substr(line, length(name) + 2, RLENGTH - length(name) - 2)
    body = substr(line, RLENGTH + 1)
    count = split(params, list, ",")
    if (!match(body, /(^|[^A-Za-z0-9_])(add|addGlobal|addClass<[^>]*>)[ \t]*\([ \t]*/))
        return
    rest = substr(body, RSTART + RLENGTH)
    for (k = 1; k <= count; k++) {
        arg = list[k]
        gsub(/[ \t]/, "", arg)
        if (arg == "")
            continue
        if (rest ~ ("^" arg "[ \t]*[,)]"))
            registers[name] = k
    }
}

# The registrations by the macros that register what they are given, on
# <line> (see registrations()).
function macroRegistrations(line,    rest, kept, name, k, depth, c, i, n, start, arg, args) {
    rest = line
    kept = ""
    while (match(rest, registering)) {
        kept = kept substr(rest, 1, RSTART + RLENGTH - 1)
        name = substr(rest, RSTART, RLENGTH)
        sub(/^[^A-Za-z_]*/, "", name)
        sub(/[ \t]*\($/, "", name)
        rest = substr(rest, RSTART + RLENGTH)
        # Its arguments, each up to a comma outside brackets and literals.
        n = length(rest)
        depth = 0
        args = 0
        start = 1
        for (i = 1; i <= n; i++) {
            c = substr(rest, i, 1)
            if (c == "\"") {
                for (i++; i <= n && substr(rest, i, 1) != "\""; i++)
                    if (substr(rest, i, 1) == "\\")
                        i++
            } else if (c ~ /[([{]/) {
                depth++
            } else if (c ~ /[)\]}]/ && depth > 0) {
                depth--
            } else if (c == "," && depth == 0 || c == ")") {
                arg = substr(rest, start, i - start)
                if (++args == registers[name]) {
                    gsub(/^[ \t]+|[ \t]+$/, "", arg)
                    if (arg ~ /^"[A-Za-z_][A-Za-z0-9_]*(\.[A-Za-z0-9_]+)+"$/)
                        print "R " source " " substr(arg, 2, length(arg) - 2)
                    else if (arg ~ /^[A-Za-z_][A-Za-z0-9_:]*$/) {
                        sub(/.*::/, "", arg)
                        print "I " source " " arg
                    }
                    kept = kept substr(rest, 1, start - 1)
                    rest = substr(rest, i)
                    break
                }
                if (c == ")")
                    break
                start = i + 1
            }
        }
        if (i > n) {
            kept = kept rest
            rest = ""
        }
    }
    return kept rest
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
                print "R " source " " name
            rest = substr(rest, RLENGTH + 1)
            if (match(rest, /^[ \t]*,[ \t]*\{[^}]*\}/)) {
                list = substr(rest, 1, RLENGTH)
                rest = substr(rest, RLENGTH + 1)
                while (match(list, /"[A-Za-z_][A-Za-z0-9_]*(\.[A-Za-z0-9_]+)+"/)) {
                    print "R " source " " substr(list, RSTART + 1, RLENGTH - 2)
                    list = substr(list, RSTART + RLENGTH)
                }
            }
        } else if (match(rest, /^[A-Za-z_][A-Za-z0-9_:]*[ \t]*[,)]/)) {
            name = substr(rest, 1, RLENGTH - 1)
            rest = substr(rest, RLENGTH)
            sub(/[ \t]+$/, "", name)
            sub(/.*::/, "", name)
            print "I " source " " name
        }
    }
    return kept rest
}

function constant(name, text) {
    sub(/^[^"]*"/, "", text)
    sub(/".*$/, "", text)
    if (local > 0) {
        print "L " where " " name " " text
    } else {
        print "K " where " " name " " text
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

# The constants of names <line> defines: "<identifier> = "A.B"" (or {"A.B"},
# and "<identifier>[<size>] = "A.B""),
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
    while (match(rest, /[A-Za-z_][A-Za-z0-9_]*[ \t]*(\[[A-Za-z0-9_ \t]*\])?[ \t]*=[ \t]*(\{|[A-Za-z_][A-Za-z0-9_:<>]*[ \t]*[({])?[ \t]*"[A-Za-z_][A-Za-z0-9_]*(\.[A-Za-z0-9_]+)+"/)) {
        text = substr(rest, RSTART, RLENGTH)
        rest = substr(rest, RSTART + RLENGTH)
        name = text
        sub(/[^A-Za-z0-9_].*$/, "", name)
        constant(name, text)
    }
    rest = line
    while (match(rest, /[A-Za-z0-9_>*&][ \t*&]+[A-Za-z_][A-Za-z0-9_]*[ \t]*(\[[A-Za-z0-9_ \t]*\])?[ \t]*[({][ \t]*"[A-Za-z_][A-Za-z0-9_]*(\.[A-Za-z0-9_]+)+"[ \t]*[)}]/)) {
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
        print "N " source " " substr(rest, RSTART + 1, RLENGTH - 2)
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
            print "U " source " " word
    }
}

FNR == 1 {
    flush()
    inblock = 0
    carry = ""
    depth = 0
    local = 0
    statement = ""
    defining = ""
    if (pass == 2 && !replayed)
        replay()
}
{
    line = $0
    if (inblock || index(line, "/"))
        line = uncomment(line)
    # (A literal at the end of a line may go on in one on the next, as the
    # formatter writes literals the compiler joins.)
    if (held != "") {
        if (line ~ /^[ \t]*(u8|u|U|L)?R?"/) {
            line = held " " line
            held = ""
        } else {
            flush()
        }
    }
    if (line ~ /"[ \t]*$/ && line !~ /^[ \t]*#/ && defining == "") {
        held = line
        heldFile = FILENAME
        next
    }
    source = FILENAME
    take(line)
}

END {
    flush()
    if (!replayed)
        replay()
}

# Reads the line held for a literal that might go on.
function flush(    line) {
    if (held != "") {
        line = held
        held = ""
        source = heldFile
        take(line)
    }
}

# Reads <line> of the file <source>.
function take(line) {
    if (pass == 1) {
        # (A macro's definition is read whole, its continuations joined.)
        if (defining != "" || line ~ /^[ \t]*#[ \t]*define[ \t]/) {
            if (line ~ /\\$/) {
                defining = defining substr(line, 1, length(line) - 1) " "
                return
            }
            definition(defining line)
            if (defining != "") {
                defining = ""
                return
            }
        }
        if (index(line, "\"")) {
            line = literals(line)
            if (besides && line !~ /^[ \t]*#/ && later(line)) {
                # (A macro it joins may be defined in a file read later.)
                pending[++pendings] = line
                pendingFile[pendings] = source
                pendingLocal[pendings] = local
            }
            if (line ~ /"[A-Za-z_][A-Za-z0-9_]*\.[A-Za-z0-9_]/) {
                where = source
                constants(line)
            }
        }
        if (line ~ /[{};]/ && line !~ /^[ \t]*#/)
            braces(line)
        else if (line !~ /^[ \t]*#/)
            statement = statement " " line
        return
    }
    if (carry != "") {
        line = carry " " line
        carry = ""
    }
    if (line ~ /(^|[^A-Za-z0-9_])(add|addGlobal|addClass<[^>]*>)[ \t]*\([ \t]*$/ || registering != "" && line ~ (registering "[ \t]*$")) {
        carry = line
        return
    }
    if (index(line, "\""))
        line = literals(line)
    if (index(line, "add"))
        line = registrations(line)
    if (registering != "" && line ~ registering)
        line = macroRegistrations(line)
    if (index(line, "\"") && line ~ /"[A-Za-z_][A-Za-z0-9_]*\.[A-Za-z0-9_]/)
        names(line)
    uses(line)
}

# <line> names a word beside a literal that is not known to be a macro of
# one, nor a keyword or a literal's prefix: a macro that a file read later
# may define.
function later(line,    rest, word) {
    rest = line
    gsub(/"([^"\\]|\\.)*"/, "\"\"", rest)
    while (match(rest, /[A-Za-z_][A-Za-z0-9_]*[ \t]*"/)) {
        word = substr(rest, RSTART, RLENGTH)
        rest = substr(rest, RSTART + RLENGTH)
        sub(/[ \t]*"$/, "", word)
        if (!(word in macro) && word !~ /^(u8|u|U|L|R|u8R|uR|UR|LR|return|co_return|co_yield|throw|case|extern|asm|operator|else|do)$/)
            return 1
    }
    return 0
}

# Once every file has been read the first time: the constants of the lines
# that joined a macro unknown then, and the pattern of the macros that
# register what they are given.
function replay(    k, saved, name) {
    replayed = 1
    saved = local
    for (k = 1; k <= pendings; k++) {
        local = pendingLocal[k]
        where = pendingFile[k]
        constants(literals(pending[k]))
    }
    local = saved
    registering = ""
    for (name in registers)
        registering = registering (registering == "" ? "" : "|") name
    if (registering != "")
        registering = "(^|[^A-Za-z0-9_#])(" registering ")[ \t]*\\([ \t]*"
}
