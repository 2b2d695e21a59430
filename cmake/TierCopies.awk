# Finds copies for the tier check (TierCheckCopies.cmake): files that hold
# what another file holds, whole, with a few lines changed, among lines of
# their own or in parts. Run as
#   awk -f TierCopies.awk role=O <originals> role=B <originals read> role=C <other files read>
# (each file once: those of role B are originals and files read), and
# prints, for each file read that is a copy of an original (another file),
# one line:
#   M <file read> <original> <lines changed>
# and for each that holds most of an original among lines of its own, or
# whose lines are mostly those of a part of one (a copy pasted into a file,
# or split over several):
#   H <file read> <original> <lines shared> <lines of the original>
#   P <file read> <original> <lines shared> <lines of the original>
# A file is read as its lines of code: comments left out, blanks at either
# end dropped and runs of blanks made one. Two files are one when those are
# the same ("0 lines changed"). A file is a copy of an original with some
# lines changed when most of the lines that tell files apart are the same in
# both: of the lines of four characters or more that stand in at most
# `common` originals (a line in many, "#pragma once" or "namespace ui {",
# tells nothing), at least `least`, and at least `share` of those of each.
# It holds a copy among lines of its own when it holds `share` of the
# original's, and is mostly a part of it when `share` of its own are the
# original's (the check adds up the parts that a library's files hold).

BEGIN {
    common = 8
    least = 4
    share = 0.8
}

# <line> without its comments (a comment that goes on is remembered in
# "inblock"), blanks at either end and runs of blanks.
function code(line,    out, at, slashes) {
    if (!inblock && !index(line, "/"))
        return normal(line)
    out = ""
    while (line != "") {
        if (inblock) {
            at = index(line, "*/")
            if (!at)
                return normal(out)
            line = substr(line, at + 2)
            inblock = 0
            out = out " "
        }
        at = index(line, "/*")
        slashes = index(line, "//")
        if (at && (!slashes || at < slashes)) {
            out = out substr(line, 1, at - 1)
            line = substr(line, at + 2)
            inblock = 1
            continue
        }
        if (slashes)
            line = substr(line, 1, slashes - 1)
        out = out line
        line = ""
    }
    return normal(out)
}

function normal(text) {
    gsub(/[ \t\r]+/, " ", text)
    sub(/^ /, "", text)
    sub(/ $/, "", text)
    return text
}

# Compares the file read <file> (its text <text>, its distinct lines
# kept[1..<n>]) with the originals.
function compare(file, text, n,    k, count, m, shared, changed, s, same, l, o, found, held) {
    if (text == "")
        return
    found = 0
    if (text in sameText) {
        m = split(sameText[text], same, " ")
        for (k = 1; k <= m; k++)
            if (name[same[k]] != file) {
                print "M " file " " name[same[k]] " 0"
                found = 1
            }
    }
    if (found)
        return
    count = 0
    split("", shared)
    for (k = 1; k <= n; k++) {
        l = kept[k]
        held = (l in holders) ? holders[l] : 0
        if (held > common)
            continue
        count++
        if (held == 0)
            continue
        m = split(postings[l], s, " ")
        for (o = 1; o <= m; o++)
            shared[s[o]]++
    }
    # (telling() reuses kept[], read to its end above.)
    for (o in shared) {
        if (name[o] == file || shared[o] < least)
            continue
        if (shared[o] >= share * count && shared[o] >= share * telling(o)) {
            changed = (count > telling(o) ? count : telling(o)) - shared[o]
            print "M " file " " name[o] " " (changed > 0 ? changed : 1)
        } else if (shared[o] >= share * telling(o)) {
            print "H " file " " name[o] " " shared[o] " " telling(o)
        } else if (shared[o] >= share * count) {
            print "P " file " " name[o] " " shared[o] " " telling(o)
        }
    }
}

# The distinct lines of four characters or more of the original <o>, into
# kept[1..n]; answers n.
function linesOf(o,    all, k, m, n, seen) {
    m = split(textOf[o], all, "\n")
    n = 0
    for (k = 1; k <= m; k++)
        if (length(all[k]) >= 4 && !(all[k] in seen)) {
            seen[all[k]] = 1
            kept[++n] = all[k]
        }
    return n
}

# How many lines of the original <o> tell it apart.
function telling(o,    k, n, m) {
    if (!(o in tells)) {
        m = linesOf(o)
        n = 0
        for (k = 1; k <= m; k++)
            if (holders[kept[k]] <= common)
                n++
        tells[o] = n
    }
    return tells[o]
}

# The end of each file: an original is indexed by its text, a file read
# only is compared with the originals.
function finish() {
    if (file == "")
        return
    if (fileRole == "C") {
        compare(file, text, mineCount)
    } else {
        textOf[originals] = text
        if (text != "")
            sameText[text] = sameText[text] " " originals
    }
    file = ""
}

FNR == 1 {
    finish()
    inblock = 0
    file = FILENAME
    fileRole = role
    if (role != "C") {
        originals++
        name[originals] = FILENAME
        if (role == "B")
            both[originals] = 1
    }
    text = ""
    split("", mine)
    mineCount = 0
}
{
    l = code($0)
    if (l == "")
        next
    text = text l "\n"
    if (length(l) < 4 || (l in mine))
        next
    mine[l] = 1
    mineCount++
    if (fileRole == "C") {
        kept[mineCount] = l
    } else {
        if (++holders[l] <= common)
            postings[l] = postings[l] " " originals
    }
}

END {
    finish()
    for (o = 1; o <= originals; o++)
        if (o in both)
            compare(name[o], textOf[o], linesOf(o))
}
