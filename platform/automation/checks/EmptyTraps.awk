# Reads C++ files, each whole (RS is a character no source holds), for the
# trap check (EmptyTraps.cmake), and prints a line each:
#   U <file>:<line>   a trap that drops its failure unnamed
#   R <file>:<line>   a trap that drops the failure of a read of rows:
#                     named (DropError, but FailureValue), or answered as a
#                     default without trapping it
# <line> is that of the word catch (or Qt's QT_CATCH). Comments, texts and
# characters are no code, a line that ends in a backslash goes on on the
# next (a macro's); a handler's body is read to its matching brace, blocks
# and all, and a handler of any type is read, so that neither the caught
# type's name (or an alias of it) nor a block inside keeps a silent trap
# from being seen.

BEGIN {
    ws = "[ \t\r\n]*"
    id = "[A-Za-z_][A-Za-z0-9_]*"
    scope = "(::)?(" id ws "::" ws ")*"
    # Statements that do nothing with a failure.
    nothing[1] = "(\\(" ws "void" ws "\\)" ws "(" id "|[0-9]+)|(Q_UNUSED|static_cast" ws "<" ws "void" ws ">)" ws \
                 "\\(" ws "(" id "|[0-9]+)" ws "\\))" ws ";"
    nothing[2] = "((\\(" ws "void" ws "\\)" ws ")?" scope "TrapError" ws "\\([^;()]*\\)|static_cast" ws "<" ws "void" ws \
                 ">" ws "\\(" ws scope "TrapError" ws "\\([^;()]*\\)" ws "\\))" ws ";"
    nothing[3] = scope "Err" ws "\\(" ws "\\)" ws "\\." ws "clear" ws "\\(" ws "\\)" ws ";"
    nothing[4] = "(std" ws "::" ws ")?ignore" ws "=[^;]*;"
    nothing[5] = "(co_return|return|continue|break|goto[ \t\r\n]+" id ")" ws ";"
    nothing[6] = ";"
    nothings = 6
    # Clearing the failure, then a return: what is returned is all that is
    # left of it.
    cleared = scope "Err" ws "\\(" ws "\\)" ws "\\." ws "clear" ws "\\("
    # A failure kept in a variable (the trapped error, the exception in
    # flight, what the caught failure says): idle when the variable is not
    # read. keptOf() adds the caught failure's own name.
    keptHead = "(\\[\\[" ws "maybe_unused" ws "\\]\\]" ws ")?(const" ws ")?(auto|" scope id ws "(<[^;<>]*>)?)" \
               "[ \t\r\n&*]+" id ws
    keptFrom = scope "TrapError" ws "\\([^;()]*\\)|" scope "current_exception" ws "\\(" ws "\\)"
    # A variable made empty (= {}, a default, a variable; .clear(), .reset()):
    # the rows a read would have given, answered as none.
    # (No group that repeats starts with blanks: mawk then finds no match.)
    emptied = scope id "(([.]|->)" ws id ")*" ws "(=[^;=][^;]*|([.]|->)" ws "(clear|reset)" ws "\\(" ws "\\))" ws ";"
    # A branch that holds nothing, on a condition that calls nothing.
    emptyBranch = "(else" ws ")?if" ws "\\([^(){};]*\\)" ws "(\\{" ws "\\}|;)|else" ws "(\\{" ws "\\}|;)"
    # The texts of a query that reads rows (lower case), and of one that
    # reads a setting or only the shape of a table, or writes.
    rowsRead = "(^|[^a-z0-9_])select[ \t\r\n].*[ \t\r\n]from[ \t\r\n]"
    notRows = "t_systemprofile|icclassuserprofile|where[ \t\r\n]+1[ \t\r\n]*=[ \t\r\n]*0|" \
              "(^|[^a-z0-9_])(insert|update|delete)[ \t\r\n]"
    # The rest of a text or a character after its opening quote.
    quoted = "^([^\"\\\\\n]|\\\\.)*\""
    charred = "^([^'\\\\\n]|\\\\.)*'"
    # Qt's macros stand for the words.
    catchWord = "(catch|QT_CATCH)"
    tryWord = "(try|QT_TRY)"
    RS = "\001"
}

{ scan(FILENAME, $0) }

# The text with comments, texts and characters blanked (line breaks kept),
# into src, and the texts alone, everything else blanked, into texts; both
# of the text's length. comment[] holds where each comment starts.
function code(text,    pieces, words, np, rest, at, token, before, end, inner, delim, prev, offset) {
    delete comment
    comments = 0
    np = 0
    offset = 0
    rest = text
    while (match(rest, /\/\/|\/\*|"|'/)) {
        at = RSTART
        token = substr(rest, at, RLENGTH)
        before = substr(rest, 1, at - 1)
        prev = at > 1 ? substr(rest, at - 1, 1) : ""
        inner = ""
        if (token == "//") {
            end = index(substr(rest, at), "\n")
            end = end ? at + end - 1 : length(rest) + 1  # the line break stays
            comment[++comments] = offset + at
        } else if (token == "/*") {
            end = index(substr(rest, at + 2), "*/")
            end = end ? at + 2 + end + 1 : length(rest) + 1
            comment[++comments] = offset + at
        } else if (token == "'" && prev ~ /[0-9]/) {
            end = at + 1  # a digit separator
        } else if (token == "\"" && prev == "R" && match(substr(rest, at + 1), /^[^ ()\\\t\n]*\(/)) {
            delim = substr(rest, at + 1, RLENGTH - 1)
            end = index(substr(rest, at + 1 + RLENGTH), ")" delim "\"")
            end = end ? at + RLENGTH + end + length(delim) + 2 : length(rest) + 1
            inner = substr(rest, at + 1, end - at - 2)
        } else {
            if (match(substr(rest, at + 1), token == "\"" ? quoted : charred))
                end = at + 1 + RLENGTH
            else
                end = at + 1
            if (end - at >= 2) inner = substr(rest, at + 1, end - at - 2)
        }
        pieces[++np] = before
        words[np] = blank(before)
        if (token == "//" || token == "/*") {
            pieces[++np] = blank(substr(rest, at, end - at))
            words[np] = pieces[np]
        } else if (end - at >= 2) {
            pieces[++np] = token blank(inner) token
            words[np] = " " inner " "
        } else {
            pieces[++np] = token
            words[np] = " "
        }
        offset += end - 1
        rest = substr(rest, end)
    }
    pieces[++np] = rest
    words[np] = blank(rest)
    src = join(pieces, 1, np)
    texts = join(words, 1, np)
}

function blank(s) {
    gsub(/[^\n]/, " ", s)
    return s
}

# pieces[from..to] as one text, halves first: each character is copied a
# few times, not once per piece.
function join(pieces, from, to,    middle) {
    if (from > to) return ""
    if (from == to) return pieces[from]
    middle = int((from + to) / 2)
    return join(pieces, from, middle) join(pieces, middle + 1, to)
}

function trim(s) {
    gsub(/^[ \t\r\n]+|[ \t\r\n]+$/, "", s)
    return s
}

# The line of the character at `at`: one more than the line breaks before
# it (lineEnd[1..lineEnds] holds where each is, in order).
function lineOf(at,    low, high, middle) {
    low = 0
    high = lineEnds
    while (low < high) {
        middle = int((low + high + 1) / 2)
        if (lineEnd[middle] < at) low = middle
        else high = middle - 1
    }
    return low + 1
}

# The text before the brace opened at `open`, back to the statement or
# block before it: a handler's catch (...), a function's head.
function header(open) { return substr(src, start[open], open - start[open]) }

# Whether `name` stands in `text` as a word of its own.
function usesWord(text, name,    at, before, after) {
    while ((at = index(text, name)) > 0) {
        before = at > 1 ? substr(text, at - 1, 1) : ""
        after = substr(text, at + length(name), 1)
        if (before !~ /[A-Za-z0-9_]/ && after !~ /[A-Za-z0-9_]/) return 1
        text = substr(text, at + length(name))
    }
    return 0
}

# The body with the braces of a list (return {};, T{...}, = {...}) as
# parentheses, and those of a block gone: a block's statements are read as
# the body's own.
function unblock(body,    n, ch, i, c, out, depth, block, last, word) {
    n = split(body, ch, "")
    depth = 0
    last = ""  # the last character that is no blank
    word = ""  # the word it ends, if it ends one
    for (i = 1; i <= n; i++) {
        c = ch[i]
        if (c == "{") {
            block = last == "" || last ~ /[;{}):]/ || word == "else" || word == "do" || word == "try" || word == "QT_TRY"
            listed[++depth] = !block
            out[i] = block ? " " : "("
        } else if (c == "}") {
            out[i] = depth > 0 && listed[depth--] ? ")" : " "
        } else {
            out[i] = c
        }
        if (c ~ /[A-Za-z0-9_]/) word = (i > 1 && ch[i - 1] ~ /[A-Za-z0-9_]/ ? word : "") c
        else if (c !~ /[ \t\r\n]/) word = ""
        if (c !~ /[ \t\r\n]/) last = c
    }
    return join(out, 1, n)
}

# The body without the branches that hold nothing (on a condition that
# calls nothing), nested ones too.
function withoutEmptyBranches(body,    at) {
    while (match(body, "(^|[^A-Za-z0-9_])" emptyBranch)) {
        at = RSTART + (substr(body, RSTART, 1) ~ /[A-Za-z_]/ ? 0 : 1)
        body = substr(body, 1, at - 1) blank(substr(body, at, RSTART + RLENGTH - at)) substr(body, RSTART + RLENGTH)
    }
    return body
}

# The declaration of a variable that keeps the failure: the trapped error,
# the exception in flight, or what the caught failure `failure` (its name,
# "" for none) says (e, e.what(), e->description()).
function keptOf(failure,    from) {
    from = keptFrom
    if (failure != "") from = from "|" failure "(([.]|->)" ws id "(\\(" ws "\\))?)*"
    return keptHead "(=" ws "(" from ")|\\(" ws "(" from ")" ws "\\))" ws ";"
}

# The name a handler gives the failure it catches (`caught`, what its
# parentheses hold), "" for none.
function failureName(caught,    name) {
    if (!match(caught, "([&*]" ws "|[A-Za-z0-9_>][ \t\r\n]+)" id "$")) return ""
    name = substr(caught, RSTART, RLENGTH)
    sub(".*[^A-Za-z0-9_]", "", name)
    return name == "const" || name == "volatile" ? "" : name
}

# Whether a handler's body does nothing with its failure (`failure`: the
# name the handler gives it).
function idle(body, failure,    rest, out, d, name, i, kept) {
    kept = keptOf(failure)
    body = unblock(withoutEmptyBranches(body))
    gsub(nothing[1], " ", body)
    out = ""
    rest = body
    while (match(rest, kept)) {
        d = substr(rest, RSTART, RLENGTH)
        name = d
        sub("[=(].*", "", name)
        name = trim(name)
        sub(".*[^A-Za-z0-9_]", "", name)
        # (return f(e); reads as a declaration, with a type named return.)
        if (usesWord(out substr(rest, 1, RSTART - 1) " " substr(rest, RSTART + RLENGTH), name) ||
            d ~ "^(co_return|return|throw|co_yield|co_await|delete|goto|case|else|do)[^A-Za-z0-9_]")
            out = out substr(rest, 1, RSTART + RLENGTH - 1)
        else
            out = out substr(rest, 1, RSTART - 1) " "
        rest = substr(rest, RSTART + RLENGTH)
    }
    body = out rest
    for (i = 2; i <= nothings; i++) gsub(nothing[i], " ", body)
    return trim(body) == ""
}

# Whether a handler within the `depth` blocks still open is a destructor's.
# A handler of a destructor's function-try-block is not: at its end the
# failure goes on, out of a destructor, which ends the program.
function inDestructor(depth,    i, h) {
    for (i = 1; i <= depth; i++) {
        h = header(stack[i])
        if (h ~ ("~" ws id ws "\\(" ws "(void)?" ws "\\)")) return 1
    }
    return 0
}

# Where the word catch of a handler stands in the text before its body
# (`h`, which starts at `from`), 0 when it is no handler's. The handler
# may follow a macro's name: #define QUIETLY catch (...) {}.
function catchAt(h, from) {
    if (!match(h, "(^|[^A-Za-z0-9_])" catchWord ws "\\(.*\\)" ws "$")) return 0
    return from + RSTART - 1 + (substr(h, RSTART, 1) ~ /[A-Za-z_]/ ? 0 : 1)
}

# Whether the try block opened at `t` reads rows: the texts of its
# statements, and of the constants they name, hold a select ... from. A
# statement that reads a setting or only the shape of a table, or writes,
# is left out, not the block it stands in.
function readsRows(t,    from, i, c, piece, read) {
    read = ""
    from = t + 1
    for (i = t + 1; i <= closeOf[t]; i++) {
        c = substr(src, i, 1)
        if (c != ";" && c != "{" && c != "}") continue
        piece = tolower(withConstants(substr(src, from, i - from), substr(texts, from, i - from), from))
        if (piece !~ notRows) read = read " " piece
        from = i + 1
    }
    return read ~ rowsRead
}

# The texts of a statement (`piece`, of the length of its code,
# `statement`, which starts at the offset `at`) with the text each name it
# holds was given last before it, where it names it.
function withConstants(statement, piece, at,    out, word) {
    out = ""
    while (match(statement, id)) {
        word = substr(statement, RSTART, RLENGTH)
        out = out substr(piece, 1, RSTART + RLENGTH - 1) (word in givens ? " " givenBefore(word, at) " " : "")
        statement = substr(statement, RSTART + RLENGTH)
        piece = substr(piece, RSTART + RLENGTH)
        at += RSTART + RLENGTH - 1
    }
    return out piece
}

# Whether a handler's body, the statements that do nothing taken away,
# only answers a value made of nothing the try block or the failure gave:
# returns a default ({}, 0, false, nullptr, "", std::nullopt, T()) or a
# variable, or makes the variables the try block fills empty (rows = {};,
# items.clear();, rows.reset();), and returns or not.
function returnsDefault(body,    i, rest) {
    body = unblock(withoutEmptyBranches(body))
    for (i = 1; i <= nothings - 2; i++) gsub(nothing[i], " ", body)
    body = trim(body)
    rest = body
    while (match(rest, "^" emptied)) rest = trim(substr(rest, RLENGTH + 1))
    if (rest == body && rest !~ ("^(co_)?return[^A-Za-z0-9_][^;]*;" ws "$")) return 0
    if (rest != "" && rest !~ ("^(co_)?return([^A-Za-z0-9_][^;]*)?;" ws "$")) return 0
    return body !~ "\\([^)]*[^ \t\r\n)(][^)]*\\)|\\[|[-+*/%]" ws "[A-Za-z_(]"
}

# Whether the block opened at `b` is the body of a constructor's
# function-try-block (Name::Name(...) try [: members] {, or Name(...) try
# [: members] { in the class Name, whose block opened at `outer`): at the
# end of its handler the failure goes on, so nothing is dropped.
function constructorTry(b, outer,    pre, from, named, a, c) {
    from = b > 2000 ? b - 2000 : 1
    pre = substr(src, from, b - from)
    if (!match(pre, "(^|[^A-Za-z0-9_:~])(" id ws "::" ws ")?" id ws "\\([^;{}]*\\)" ws \
                    "(noexcept" ws "(\\([^;{}]*\\))?" ws ")?" tryWord ws "(:[^;]*)?$")) return 0
    named = substr(pre, RSTART, RLENGTH)
    sub("^[^A-Za-z0-9_]", "", named)
    sub(ws "\\(.*", "", named)
    gsub("[ \t\r\n]", "", named)
    if (split(named, a, "::") == 2) return a[1] == a[2]
    if (!outer || !match(header(outer), "(class|struct)" ws id)) return 0
    c = substr(header(outer), RSTART, RLENGTH)
    sub(".*[^A-Za-z0-9_]", "", c)
    return c == named
}

# The handler whose body is the block opened at `open`, closed at `closing`,
# within the `depth` blocks still open.
function handler(file, open, closing, depth,    h, caught, at, body, commented, i, t, before, dropped, answered,
                 word, tried) {
    h = header(open)
    at = catchAt(h, start[open])
    if (!at) return
    word = substr(src, at, 5) == "catch" ? 5 : 8
    caught = substr(src, at + word, open - at - word)
    sub("^" ws "\\(", "", caught)
    sub("\\)" ws "$", "", caught)
    caught = trim(caught)
    # The try block: the chain of handlers before this one leads to it.
    t = 0
    before = start[open] - 1
    tried = 0
    while (substr(src, before, 1) == "}" && (before in openedAt)) {
        t = openedAt[before]
        if (catches[t]) {
            before = start[t] - 1
            t = 0
            continue
        }
        tried = t
        if (header(t) !~ ("(^|[^A-Za-z0-9_])" tryWord ws "$")) t = 0
        break
    }
    if (tried && constructorTry(tried, depth > 0 ? stack[depth] : 0)) return
    body = substr(src, open + 1, closing - open - 1)
    commented = 0
    for (i = 1; i <= comments; i++)
        if (comment[i] > open && comment[i] < closing) commented = 1
    answered = returnsDefault(body)
    if (idle(body, failureName(caught)) || (answered && body ~ cleared)) {
        # Only a destructor's catch-all keeps its failure to itself, with a
        # comment on what it leaves behind.
        if (caught != "..." || !commented || trim(body) != "" || !inDestructor(depth))
            print "U\t" file ":" lineOf(at)
        return
    }
    # A trap that lets the failure of a read of rows someone is then shown
    # go: one that names its case, but where the failure stays in Err, and
    # one that answers a default without a word and leaves nothing in Err.
    dropped = body ~ ("DropError" ws "\\(") && body !~ ("Dropped" ws "::" ws "FailureValue")
    if (!dropped && answered) dropped = body !~ ("TrapError" ws "\\(")
    if (t && dropped && readsRows(t)) print "R\t" file ":" lineOf(at)
}

# The texts a file keeps under a name (lower case): those of its constants
# and macros, and those given to a variable, a query kept so being read
# where it is named. A name's texts in the order they are given:
# given[name, 1..givens[name]] from the offsets givenAt[name, ...].
function constants(    rest, offset, d, name, end, n) {
    delete given
    delete givens
    delete givenAt
    rest = src
    offset = 0
    while (match(rest, "((const|constexpr|#" ws "define)[^;{}()=#]*[^A-Za-z0-9_]" id ws "(\\[" ws "\\])?" ws "[={(]?|" \
                       "[^A-Za-z0-9_]" id ws "(\\[" ws "\\])?" ws "=)" ws "\"")) {
        d = substr(rest, RSTART, RLENGTH)
        end = index(substr(rest, RSTART), d ~ "^#" ? "\n" : ";")
        if (!end) end = length(rest) - RSTART + 2
        name = d
        sub("(\\[" ws "\\])?" ws "[={(]?" ws "\"$", "", name)
        sub(".*[^A-Za-z0-9_]", "", name)
        n = ++givens[name]
        given[name, n] = tolower(substr(texts, offset + RSTART, end - 1))
        givenAt[name, n] = offset + RSTART
        offset += RSTART + end - 1
        rest = substr(rest, RSTART + end)
    }
}

# The text kept under `name` last before the offset `at` ("" for none).
function givenBefore(name, at,    i) {
    for (i = givens[name]; i >= 1; i--)
        if (givenAt[name, i] < at) return given[name, i]
    return ""
}

function scan(file, text,    n, ch, i, c, depth, boundary, open) {
    if (!index(text, "catch")) return
    code(text)
    # A line that ends in a backslash goes on on the next (a macro's).
    gsub(/\\\n/, " \n", src)
    constants()
    n = split(src, ch, "")
    delete lineEnd
    lineEnds = 0
    delete start
    delete openedAt
    delete closeOf
    delete catches
    delete stack
    depth = 0
    boundary = 0
    for (i = 1; i <= n; i++) {
        c = ch[i]
        if (c == "\n") {
            lineEnd[++lineEnds] = i
        } else if (c == "{") {
            start[i] = boundary + 1
            stack[++depth] = i
            catches[i] = catchAt(header(i), start[i]) > 0
            boundary = i
        } else if (c == "}") {
            if (depth > 0) {
                open = stack[depth--]
                closeOf[open] = i
                openedAt[i] = open
                if (catches[open]) handler(file, open, i, depth)
            }
            boundary = i
        } else if (c == ";") {
            boundary = i
        }
    }
}
