/* The wiki-text grammar: an LALR(1) grammar over the tokens of WikiScanner.l whose actions append
 * the records WKParser walks: "word" for words and full stops, INFOBOXOPEN/INFOBOXCLOSE around a
 * template, REDIRECTOPEN/REDIRECTCLOSE around an internal link, PIPE and EQUAL for the field
 * separators inside them. References, tags, web addresses, emphasis and heading marks are read
 * and yield nothing.
 *
 * The grammar is deliberately ambiguous and relies on the default resolutions: a shift wins over
 * a reduction (a web address swallows every tag item after it), and between two reductions the
 * production written first wins (inside a template "<" is a single item, not a tag). Keep the
 * productions in this order. Bison counts 9 shift/reduce and 205 reduce/reduce conflicts, all settled
 * that way (the build silences their warnings); a change of these counts changes the records, which
 * the token-table tests pin down. The opening records come from empty productions that complete on
 * the token after "{{" or "[[", so they precede the content.
 *
 * The parser is pure: every value lives in the run's WikiScanState. No error recovery: the first
 * token no production accepts, or a stack deeper than 10000 entries, goes to wkerror, which keeps
 * the error in the state and returns; the run then answers non-zero. Nothing is thrown through the
 * generated code. */

%code requires {
#include "wiki/WikiScanState.h"
#ifndef YY_TYPEDEF_YY_SCANNER_T
#define YY_TYPEDEF_YY_SCANNER_T
typedef void* yyscan_t;
#endif
/* Text values are plain runs of the scan buffer, so the stacks may grow by copying bytes. */
#define WKSTYPE_IS_TRIVIAL 1
#define WKLTYPE_IS_TRIVIAL 1
}

%code {
#include <QString>

int wklex(WKSTYPE* value, WKLTYPE* location, yyscan_t scanner);
void wkerror(WKLTYPE* location, yyscan_t scanner, RZ::Dialog::WikiScanState& state, const char* message);

namespace {

using RZ::Dialog::Instruction;
using RZ::Dialog::WikiScanState;
using RZ::Dialog::WikiText;

/// Appends a record with one value, at column and line 0.
void emit(WikiScanState& state, const char* name, const QString& value) {
  state.records.append(Instruction(QString::fromLatin1(name), value, 0, 0));
}
void emit(WikiScanState& state, const char* name) { emit(state, name, QString::fromLatin1(name)); }
void emitWord(WikiScanState& state, const WikiText& word) {
  emit(state, "word", QString::fromUtf8(word.data, word.size));
}

}  // namespace
}

%define api.prefix {wk}
%define api.pure full
%define api.value.type {RZ::Dialog::WikiText}
%define api.location.type {RZ::Dialog::WikiLocation}
%locations
%lex-param {yyscan_t scanner}
%parse-param {yyscan_t scanner} {RZ::Dialog::WikiScanState& state}

%token LINK_OPEN 258 BRACKET_OPEN 259 BRACKET_CLOSE 260 LINK_CLOSE 261
%token TEMPLATE_OPEN 262 TEMPLATE_CLOSE 263 BAR 264 EQUALS 265 LESS 266 GREATER 267
%token SLASH 268 BACKSLASH 269 TREE_LAST 270 TREE_ITEM 271
%token HEADING4 272 HEADING3 273 HEADING2 274 DOT 275 WEB 276 ITALIC 277 BOLD 278
%token REF_OPEN 279 REF_CLOSE 280 EMPTY_END 281 SMALL 282 BREAK 283 WORD 285

%%

 /* A page: running text. */
page: content ;

content: %empty | content item ;

item: template | HEADING2 | HEADING3 | HEADING4 | TREE_LAST | TREE_ITEM | SMALL | BREAK | ref
    | WORD          { emitWord(state, $1); }
    | EQUALS
    | DOT           { emit(state, "word", QStringLiteral(".")); }
    | link | bracket | markup ;

 /* A reference: read whole, yields nothing (templates and links inside it are plain tokens). */
ref: REF_OPEN refBody refEnd ;

refEnd: REF_CLOSE | EMPTY_END ;

refBody: %empty | refBody refItem ;

refItem: tagItem | WORD | LINK_OPEN | LINK_CLOSE | TEMPLATE_OPEN | TEMPLATE_CLOSE | BAR | DOT
       | SMALL | BREAK | SLASH | BACKSLASH | LESS | GREATER | BRACKET_OPEN | BRACKET_CLOSE
       | ITALIC | BOLD | EQUALS | WEB ;

 /* A template ("{{ ... }}"): an infobox, a date, a language mark, ... */
templateStart: %empty   { emit(state, "INFOBOXOPEN"); } ;

template: TEMPLATE_OPEN templateStart inner TEMPLATE_CLOSE   { emit(state, "INFOBOXCLOSE"); } ;

 /* The content of a template, link or bracket. */
inner: %empty | inner innerItem ;

innerItem: EQUALS       { emit(state, "EQUAL"); }
         | BAR          { emit(state, "PIPE"); }
         | markup | template | bracket | ref
         | DOT          { emit(state, "word", QStringLiteral(".")); }
         | link | LESS | GREATER | SLASH | SMALL | BREAK | HEADING4 | HEADING2 | HEADING3
         | TREE_LAST | TREE_ITEM
         | WORD         { emitWord(state, $1); } ;

 /* An internal link ("[[ ... ]]"). */
linkStart: %empty       { emit(state, "REDIRECTOPEN"); } ;

link: LINK_OPEN linkStart inner LINK_CLOSE   { emit(state, "REDIRECTCLOSE"); } ;

 /* Tags, web addresses and emphasis: read and dropped. */
markup: LESS tagBody GREATER | WEB tagBody | ITALIC | BOLD ;

 /* A bracketed passage: its content's records, none of its own. */
bracket: BRACKET_OPEN inner BRACKET_CLOSE ;

tagBody: %empty | tagBody tagItem ;

tagItem: WORD | SLASH | DOT | EQUALS | SMALL | BREAK | BACKSLASH | template | link | bracket ;

%%

void wkerror(WKLTYPE* location, yyscan_t scanner, RZ::Dialog::WikiScanState& state, const char* message) {
  extern char* wkget_text(yyscan_t);
  extern int wkget_leng(yyscan_t);
  const QString token = QString::fromUtf8(wkget_text(scanner), wkget_leng(scanner));
  const QString text = QStringLiteral("Error %1 line %2 character %3 %4")
                           .arg(token)
                           .arg(location->first_line)
                           .arg(location->first_column)
                           .arg(QString::fromUtf8(message));
  state.errors.setError(text, token, location->first_column, location->first_line);
}
