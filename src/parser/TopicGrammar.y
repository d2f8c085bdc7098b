/* The topic grammar: an LALR(1) grammar of the topic-script language, free of conflicts, whose
 * actions append Instruction records to the parse state that the caller hands in. Structure is
 * expressed by bracketing instructions (RULEORBEGIN ... RULEOREND, PARAMETERBEGIN ...
 * PARAMETEREND, an opening instruction and a flag closing an assignment), so the model builder can
 * rebuild it with a stack.
 *
 * The parser is pure: the scanner, the parse state and the error collector are the arguments of
 * each run, so runs on different threads share nothing.
 *
 * Positions: an action reads the scanner's location at the moment it runs, that is the last token
 * delivered. Where the parser must read one token past a construct to know it is complete (the
 * "u:" of a rule that might be private, a variable that might be assigned, the end of a learning
 * concept's answer), the instruction carries that following token's position. Keep that in mind
 * when reshaping a rule: a new lookahead need moves positions.
 *
 * Errors: the parser has no error productions. The first token no production accepts, or a stack
 * deeper than 10000 entries, goes to topicerror ("syntax error", "memory exhausted"), which records
 * the pending error in the run's collector and returns; the parse then answers non-zero. Nothing
 * is thrown through the generated code, whose grown stacks would otherwise leak. */

%code requires {
#include "parser/TopicScanner.h"
/* Text values are plain runs of the scan buffer, so the stacks may grow by copying bytes. */
#define TOPICSTYPE_IS_TRIVIAL 1
namespace RZ {
namespace Dialog {
class ParserErrorCollector;
class TopicParseState;
}  // namespace Dialog
}  // namespace RZ
}

%code {
#include "parser/ParserErrorCollector.h"
#include "parser/TopicParseState.h"

#include <cstring>

namespace {

using RZ::Dialog::TopicParseState;
using RZ::Dialog::TopicText;

int topiclex(TOPICSTYPE* value, RZ::Dialog::TopicScanner& scanner) { return scanner.next(*value); }

void topicerror(RZ::Dialog::TopicScanner& scanner, TopicParseState& state,
                RZ::Dialog::ParserErrorCollector& errors, const char* message);

TopicText literal(const char* text) { return TopicText{text, static_cast<int>(std::strlen(text))}; }

void emit(TopicParseState& state, const char* name, TopicText value) { state.emitInstruction(name, value); }
void emit(TopicParseState& state, const char* name, const char* value) { emit(state, name, literal(value)); }
void emit(TopicParseState& state, const char* name, const QString& value) { state.emitInstruction(name, value); }

}  // namespace
}

%define api.pure full
%param {RZ::Dialog::TopicScanner& scanner}
%parse-param {RZ::Dialog::TopicParseState& state} {RZ::Dialog::ParserErrorCollector& errors}
%define api.prefix {topic}
%define api.value.type {RZ::Dialog::TopicText}
%expect 0

%token WORD NOT_WORD
%token SCRIPT_BLOCK MACRO_BLOCK HTML_BLOCK INFERENCE_BLOCK SPARQL_BLOCK
%token QUOTE ESCAPED_QUOTE DOUBLE_DOLLAR "$$" EQUAL "==" DIFFERENT "<>" OPTIONAL_STAR "*0"

%token KW_TOPIC "topic:" KW_MULTILANGUAGE "multilanguage:" KW_LANGUAGE "language:"
%token KW_MODEL "model:" KW_FREQUENCY "frequency:" KW_INCLUDE "include:" KW_OVERLOAD "overload:"
%token KW_CONCEPT "concept:" KW_LEARNING_CONCEPT "learningConcept:" KW_DYNAMIC "dynamic:"
%token KW_DESCRIPTION "description:" KW_PROPOSAL "proposal:" KW_GARBAGE "garbage:"
%token KW_RECOVER "recover:" KW_PRONUNCIATION "pronunciation:" KW_DEF "def:"
%token KW_PREDICATE "predicate<" KW_PREDICATE_END ">:" KW_U "u:" KW_SU "su:" KW_S "s:" KW_L "l:"
%token KW_S1 "s1:" KW_S2 "s2:" KW_E "e:" KW_IN "in:" KW_OUT "out:"
/* "u1:" to "u7:", "c1:" to "c8:", "t1:" to "t7:", "e1:" to "e7:"; the keyword is the value. */
%token NESTED_USER NESTED_CASE NESTED_TIMEOUT NESTED_ERROR

/* Commands. */
%token C_NO_STAY "^noStay" C_PUSH "^push" C_NO_PUSH "^noPush" C_RESET_ON_FOCUS "^resetOnFocus"
%token C_EXCLUSIVE "^exclusive" C_SMALLTALK "^smalltalk" C_NOT_IN_EMBEDDED_ASR "^notInEmbeddedASR"
%token C_PRIVATE "^private" C_NO_LEAVE "^noLeave" C_MODE "^mode" C_YEAR "^year" C_MONTH "^month"
%token C_DAY "^day" C_HOUR "^hour" C_MINUTE "^minute" C_EMPTY "^empty" C_RUN "^run"
%token C_RUN_TAG "^runTag" C_STOP_TAG "^stopTag" C_WAIT_TAG "^waitTag" C_RUN_SOUND "^runSound"
%token C_START_SOUND "^startSound" C_STOP_SOUND "^stopSound" C_WAIT_SOUND "^waitSound"
%token C_APPLICATION_INFO "^applicationInfo" C_ADD_TO_CONCEPT "^addToConcept"
%token C_SWITCH_FOCUS "^switchFocus" C_RUN_BEHAVIOR "^runBehavior" C_BACKGROUND "^background"
%token C_DEACTIVATE_TOPIC "^deactivateTopic" C_DEACTIVATE_TOPIC_PROPOSAL "^deactivateTopicProposal"
%token C_CLEAR_CONCEPT "^clearConcept" C_REMOVE_FROM_CONCEPT "^removeFromConcept"
%token C_IS_IN_CONCEPT "^isInConcept" C_FIRST "^first" C_FIRST_OPTIONAL "^firstOptional"
%token C_RAND "^rand" C_REPEAT "^repeat" C_STAY_IN_SCOPE "^stayInScope" C_DEPEND "^depend"
%token C_TR_TO_ENGLISH "^trToEnglish" C_TR_FROM_ENGLISH "^trFromEnglish" C_GENERATE "^generate"
%token C_SAME_PROPOSAL "^sameProposal" C_PREVIOUS_PROPOSAL "^previousProposal"
%token C_NEXT_PROPOSAL "^nextProposal" C_GOTO "^goto" C_GOTO_REACTIVATE "^gotoReactivate"
%token C_GOTO_RANDOM "^gotoRandom" C_GOTO_TAG_LIST "^gotoTagList" C_TOPIC "^topic"
%token C_TOPIC_RANDOM "^topicRandom" C_TOPIC_TAG "^topicTag"
%token C_TOPIC_TAG_REACTIVATE "^topicTagReactivate" C_PRE_PROCESS "^preProcess"
%token C_PRE_PROCESS_REPLACE "^preProcessReplace" C_POST_PROCESS "^postProcess" C_PLAY "^play"
%token C_INPUT_MODE2 "^inputMode2" C_DEACTIVATE "^deactivate" C_ACTIVATE "^activate"
%token C_STOP_PUSH "^stopPush" C_START_PUSH "^startPush" C_INTERPRET "^interpret" C_LINK "^link"
%token C_NO_STACK "^noStack" C_NO_PICK "^noPick" C_PICK "^pick" C_WIKI "^wiki"
%token C_RELEASE_FOCUS "^releaseFocus" C_BREAK "^break" C_FALLBACK "^fallback" C_TOOLS "^tools"
%token C_INTERRUPTION "^interruption" C_EXIST "^exist" C_NOT_EXIST "^notExist" C_CLEAR "^clear"
%token C_SIZE "^size" C_START "^start" C_STOP "^stop" C_WAIT "^wait" C_START_TAG "^startTag"
%token C_ENUMERATE "^enumerate" C_LESS_PRIORITY "^lessPriority" C_CONTEXT "^context"
%token C_EXACT "^exact" C_REPLACE "^replace" C_ADDWORD "^addword" C_SAY_TIME "^sayTime"
%token C_P_CALL "^pCall" C_S_CALL "^sCall" C_CALL "^call"
%token C_TRIGGER_APPLICATION "^triggerApplication" C_ADD_KNOWLEDGE "^addKnowledge"
%token C_UPDATE_KNOWLEDGE "^updateKnowledge" C_QUERY_KNOWLEDGE "^queryKnowledge"
%token C_CONTAINS_KNOWLEDGE "^containsKnowledge" C_REMOVE_KNOWLEDGE "^removeKnowledge"
%token C_REQUIRED_INFOS "^requiredInfos" C_CARRY_ON "^carryOn" C_GET_USER_INFO "^getUserInfo"
%token C_SET_USER_INFO "^setUserInfo" C_REMOVE_USER_INFO "^removeUserInfo"
%token C_HAS_USER_INFO "^hasUserInfo" C_LEARN "^learn"

%%

/* ---- Scripts: a topic file or a language redirection file. ---- */

script
  : topic_file
  | redirection_file
  ;

/* The language pairs are read and dropped. */
redirection_file
  : "multilanguage:" WORD { emit(state, "redirection", $2); } language_pairs
  ;
language_pairs
  : %empty
  | language_pairs WORD ':' WORD
  ;

/* ---- Topic file: its parts in this fixed order; all but the header and language may be absent. */

topic_file
  : topic_header language_statement model_part frequency_part overload_list include_list
    statement_list
  ;
topic_header
  : "topic:" '~' topic_name topic_options '(' ')'
  ;
topic_name
  : WORD { emit(state, "newTopic", $1); }
  ;
topic_options
  : %empty
  | topic_options topic_option
  ;
topic_option
  : "^noStay"             { emit(state, "nostay", "nostay"); }
  | "^push"               { emit(state, "push", "push"); }
  | "^noPush"             { emit(state, "noPush", "noPush"); }
  | "^resetOnFocus"       { emit(state, "resetOnFocus", "resetOnFocus"); }
  | "^exclusive"          { emit(state, "exclusive", "exclusive"); }
  | "^notInEmbeddedASR"   { emit(state, "noreco", "notInEmbeddedASR"); }
  | "^noLeave"            { emit(state, "NOLEAVE", "noLeave"); }
  | "^rand"               { emit(state, "rand", "rand"); }
  | "^repeat"             { emit(state, "repeat", "repeat"); }
  | "^fallback"           { emit(state, "fallback", "fallback"); }
  | "^tools"              { emit(state, "TOOLS", "TOOLS"); }
  | "^interruption"       { emit(state, "INTERRUPTION", "INTERRUPTION"); }
  | "^smalltalk"          { emit(state, "smalltalk", "smalltalk"); }
  | "^noPick"             { emit(state, "nopick", "nopick"); }
  | "^noStack"            { emit(state, "nostack", "nostack"); }
  | "^preProcess"         { emit(state, "preprocess", "preprocess"); }
  | "^preProcessReplace"  { emit(state, "preprocessreplace", "preprocessreplace"); }
  | "^postProcess"        { emit(state, "postprocess", "postprocess"); }
  ;
/* LANGUAGE goes right after newTopic, ahead of the topic options. */
language_statement
  : "language:" WORD { state.emitLanguage($2.toString()); }
  ;
model_part
  : %empty
  | "model:" WORD { emit(state, "model", $2); }
  ;
frequency_part
  : %empty
  | "frequency:" year_part month_part day_part hour_part minute_part
  ;
year_part
  : %empty
  | "^year" WORD { emit(state, "year", $2); }
  ;
month_part
  : %empty
  | "^month" WORD { emit(state, "month", $2); }
  ;
day_part
  : %empty
  | "^day" WORD { emit(state, "day", $2); }
  ;
hour_part
  : %empty
  | "^hour" WORD { emit(state, "hour", $2); }
  ;
minute_part
  : %empty
  | "^minute" WORD { emit(state, "minute", $2); }
  ;
overload_list
  : %empty
  | overload_list "overload:" WORD { emit(state, "OVERLOAD", $3); }
  ;
include_list
  : %empty
  | include_list "include:" WORD { emit(state, "INCLUDE", $3); }
  ;

/* ---- Statements. ---- */

statement_list
  : %empty
  | statement_list statement
  ;
statement
  : proposal_statement
  | user_rule
  | concept_statement
  | dynamic_statement
  | garbage_statement
  | recover_statement
  | skin_statement
  | description_statement
  | learning_statement
  | predicate_statement
  | pronunciation_statement
  | inference_statement
  | function_definition
  | learning_concept_statement
  ;

garbage_statement
  : "garbage:" { emit(state, "GARBAGE", "GARBAGE"); }
  ;
recover_statement
  : "recover:" { emit(state, "RECOVER", "RECOVER"); }
  ;
dynamic_statement
  : "dynamic:" WORD { emit(state, "CONCEPTDYNAMIC", $2); }
  ;
concept_statement
  : "concept:" { emit(state, "CONCEPT", "concept:"); } '(' word_element ')' answer_start element_list
  ;
description_statement
  : "description:" { emit(state, "DESCRIPTION", "DESCRIPTION"); } element_list
  ;
proposal_statement
  : "proposal:" { emit(state, "proposal", ""); emit(state, "PROPOSAL", "proposal:"); } element_list sub_rule_list
  ;

/* TRIGGER is emitted once the token after "u:" shows the rule is not private, so it carries the
   position of the opening parenthesis. A private rule emits ROOTDIALOG instead. */
user_rule
  : "u:" { emit(state, "TRIGGER", "u:"); } rule_body sub_rule_list
  | "u:" private_marker rule_body sub_rule_list
  | "su:" { emit(state, "SUPERTRIGGER", "su:"); } rule_body sub_rule_list
  ;
private_marker
  : "^private" { emit(state, "ROOTDIALOG", "private"); }
  ;
skin_statement
  : "s:" { emit(state, "SKIN", "s:"); } rule_body
  ;
learning_statement
  : "l:" { emit(state, "LEARNING", "l:"); } rule_body
  ;

/* The pattern in parentheses, then the answer; ANSWER stands at the closing parenthesis. */
rule_body
  : '(' element_list ')' answer_start element_list
  ;
answer_start
  : %empty { emit(state, "ANSWER", ""); }
  ;

/* Nested rules follow a proposal or a user rule as a flat list; the keyword's digit is the depth. */
sub_rule_list
  : %empty
  | sub_rule_list sub_rule
  ;
sub_rule
  : NESTED_USER { emit(state, "SUBDIALOG", $1); } rule_body
  | case_keyword rule_body
  | case_keyword case_answer_start element_list
  | event_rule_keyword answer_start element_list
  ;
/* A case rule may carry a pattern. Whether one follows is only known from the next token, so the
   answer of a case rule without a pattern is placed at its keyword, as for the other event rules,
   whose answer follows at once. */
case_keyword
  : NESTED_CASE    { emit(state, "CASE", $1); state.rememberLocation(); }
  ;
case_answer_start
  : %empty { state.emitAtRememberedLocation("ANSWER", literal("")); }
  ;
event_rule_keyword
  : NESTED_TIMEOUT { emit(state, "TIMEOUT", $1); }
  | NESTED_ERROR   { emit(state, "ERROR", $1); }
  ;

/* ---- Statements built from several tokens or cut from a block. ---- */

inference_statement
  : INFERENCE_BLOCK { state.emitInferenceRules($1); }
  ;
pronunciation_statement
  : "pronunciation:" '(' WORD ')' '[' WORD ']'
    { state.emitPronunciation($3.toString(), $6.toString()); }
  ;
predicate_statement
  : "predicate<" WORD ">:" { state.predicateValues << $2.toString(); }
    '[' predicate_words ']' { state.emitPredicate(); }
  ;
predicate_words
  : %empty
  | predicate_words WORD { state.predicateValues << $2.toString(); }
  ;
function_definition
  : "def:" WORD { state.functionDefinition << $2.toString(); }
    '(' parameter_list ')' { state.emitDefinedFunction(); emit(state, "ANSWER", ""); }
    element_list
  ;
parameter_list
  : %empty
  | parameter_list '$' WORD { state.functionDefinition << $3.toString(); }
  | parameter_list ','
  ;
/* The concept's name is the value of its own word element. The closing assignment waits for the
   token after the answer and carries its position. */
learning_concept_statement
  : "learningConcept:" { emit(state, "CONCEPT", "concept:"); }
    '(' word_element { state.rememberLearningConcept(); } ')' answer_start element_list
    { state.emitLearningConceptAssignment(); }
  ;

/* ---- Pattern and answer elements. ---- */

element_list
  : list_item
  | element_list list_item
  ;
list_item
  : element
  | quote
  ;
/* A comma is not allowed inside a choice or an optional group. */
choice_list
  : choice_item
  | choice_list choice_item
  ;
choice_item
  : item
  | negation
  | quote
  ;
element
  : item
  | negation
  | ',' { emit(state, "word", ","); }
  ;
/* A quote holds elements, commas included, but no further quote. */
quote_elements
  : %empty
  | quote_elements element
  ;

item
  : word_element
  | choice
  | optional_group
  | '~' WORD              { emit(state, "wordConcept", $2); }
  | '_'                   { emit(state, "STORE", "_"); }
  | '*'                   { emit(state, "WILDCARD", "*"); }
  | "*0"                  { emit(state, "OPTIONALWILDCARD", "*0"); }
  | "in:" WORD            { emit(state, "IN", $2); }
  | "out:" WORD           { emit(state, "OUT", $2); }
  | "e:" WORD             { emit(state, "event", $2); }
  | '%' WORD              { emit(state, "ID", $2); emit(state, "animatedspeech", "$Dialog/Tag=" + $2.toString()); }
  | variable_item
  | preference_item
  | assignment
  | comparison
  | "^exist" '(' WORD { emit(state, "exist", $3); } ')' { emit(state, "flagcondition", "flagcondition"); }
  | "^notExist" '(' WORD { emit(state, "notexist", $3); } ')' { emit(state, "flagcondition", "flagcondition"); }
  | "^clear" '(' WORD ')' { emit(state, "clear", $3); }
  | ESCAPED_QUOTE         { emit(state, "word", "\""); }
  | function_item
  | remote_call
  | speech_command
  | knowledge_call
  | user_info_call
  | learn_command
  | SCRIPT_BLOCK          { state.emitBlock("SCRIPT", $1); }
  | HTML_BLOCK            { state.emitBlock("HTML", $1); }
  | SPARQL_BLOCK          { state.emitSparql($1); }
  | '\\' WORD '=' WORD '\\' { state.emitTts($2.toString(), $4.toString()); }
  ;

word_element
  : WORD        { emit(state, "word", $1); }
  | ':'         { emit(state, "word", ":"); }
  | MACRO_BLOCK { emit(state, "word", state.macroText($1)); }
  ;
negation
  : NOT_WORD    { emit(state, "wordnegation", $1); }
  | '!'         { emit(state, "word", "!"); }
  ;
choice
  : '[' { emit(state, "RULEORBEGIN", ""); } choice_list ']' { emit(state, "RULEOREND", ""); }
  ;
optional_group
  : '{' { emit(state, "RULEOPTIONALBEGIN", ""); } choice_list '}' { emit(state, "RULEOPTIONALEND", ""); }
  ;
quote
  : QUOTE { emit(state, "RULEQUOTEBEGIN", ""); } quote_elements QUOTE { emit(state, "RULEQUOTEEND", ""); }
  ;

/* As an item, a variable waits for the next token (it might be assigned or compared) and carries
   that token's position; as a value it carries its name's. */
variable_item
  : '$' WORD { emit(state, "variable", $2); }
  ;
preference_item
  : "$$" WORD { emit(state, "preference", $2); }
  ;

/* ---- Assignments and comparisons: the name's reduction emits the opening instruction once the
   operator is seen; the value follows; a flag closes. ---- */

assignment
  : '$' variable_to_assign '=' value              { emit(state, "flagaffectation", "flagaffectation"); }
  | '$' variable_to_assign '=' knowledge_call     { emit(state, "flagaffectation", "flagaffectation"); }
  | "$$" preference_to_assign '=' value           { emit(state, "flagaffectation", "flagaffectation"); }
  ;
comparison
  : '$' variable_equal "==" value                 { emit(state, "flagcondition", "flagcondition"); }
  | '$' variable_equal "==" knowledge_call        { emit(state, "flagcondition", "flagcondition"); }
  | "$$" preference_equal "==" value              { emit(state, "flagcondition", "flagcondition"); }
  | '$' variable_different "<>" value             { emit(state, "flagcondition", "flagcondition"); }
  | "$$" preference_different "<>" value          { emit(state, "flagcondition", "flagcondition"); }
  | '$' variable_less '<' value                   { emit(state, "flagcondition", "flagcondition"); }
  | "$$" preference_less '<' value                { emit(state, "flagcondition", "flagcondition"); }
  | '$' variable_greater '>' value                { emit(state, "flagcondition", "flagcondition"); }
  | "$$" preference_greater '>' value             { emit(state, "flagcondition", "flagcondition"); }
  ;
variable_to_assign     : WORD { emit(state, "affectation", $1); } ;
preference_to_assign   : WORD { emit(state, "affectationpref", $1); } ;
variable_equal         : WORD { emit(state, "condition", $1); } ;
preference_equal       : WORD { emit(state, "conditionpref", $1); } ;
variable_different     : WORD { emit(state, "conditiondif", $1); } ;
preference_different   : WORD { emit(state, "conditionprefdif", $1); } ;
variable_less          : WORD { emit(state, "conditioninf", $1); } ;
preference_less        : WORD { emit(state, "conditionprefinf", $1); } ;
variable_greater       : WORD { emit(state, "conditionsup", $1); } ;
preference_greater     : WORD { emit(state, "conditionprefsup", $1); } ;

value
  : word_element
  | negation
  | choice
  | quote
  | variable_item
  | preference_item
  ;

/* ---- Commands: the command's instruction as soon as its keyword is read, then the arguments
   between PARAMETERBEGIN and PARAMETEREND, with SEPARATOR between argument groups. ---- */

function_item
  : bare_keyword
  | "^firstOptional" { emit(state, "FIRST", "first"); } '[' { emit(state, "RULEORBEGIN", ""); } choice_list ']'
    { emit(state, "EMPTY", "EMPTY"); emit(state, "RULEOREND", ""); }
  | answer_keyword arguments_open element_list arguments_close
  | list_keyword arguments_open mixed_arguments arguments_close
  | pair_keyword arguments_open plain_argument argument_separator value arguments_close
  | triple_keyword arguments_open argument_items argument_separator argument_items
    argument_separator argument_items arguments_close
  | "^link" { emit(state, "link", "link"); } arguments_open plain_argument argument_separator
    plain_argument argument_separator plain_argument argument_separator plain_argument
    arguments_close
  ;
speech_command
  : speech_keyword arguments_open element_list arguments_close
  ;
remote_call
  : "^pCall" '(' WORD { emit(state, "pCall", $3); } arguments_open mixed_arguments arguments_close ')'
  | "^sCall" '(' WORD { emit(state, "sCall", $3); } arguments_open mixed_arguments arguments_close ')'
  | "^call" '(' WORD { emit(state, "call", $3); } arguments_open mixed_arguments arguments_close ')'
  ;
knowledge_call
  : knowledge_keyword arguments_open argument_items argument_separator argument_items
    argument_separator argument_items arguments_close
  ;
learn_command
  : "^learn" { emit(state, "learnBehavior", "learnBehavior"); } arguments_open argument_items
    argument_separator argument_items arguments_close
  ;
user_info_call
  : "^getUserInfo" { emit(state, "getUserInfo", "getUserInfo"); } arguments_open argument_items
    arguments_close
  | "^setUserInfo" { emit(state, "setUserInfo", "setUserInfo"); } arguments_open argument_items
    argument_separator argument_items arguments_close
  | "^hasUserInfo" { emit(state, "hasUserInfo", "hasUserInfo"); } arguments_open argument_items
    arguments_close
  | "^removeUserInfo" { emit(state, "removeUserInfo", "removeUserInfo"); } arguments_open argument_items
    arguments_close
  ;

arguments_open
  : '(' { emit(state, "PARAMETERBEGIN", "("); }
  ;
arguments_close
  : ')' { emit(state, "PARAMETEREND", ")"); }
  ;
argument_separator
  : ',' { emit(state, "SEPARATOR", ","); }
  ;
plain_argument
  : WORD { emit(state, "word", $1); }
  ;
/* Items, quotes and separating commas in any order. */
mixed_arguments
  : %empty
  | mixed_arguments item
  | mixed_arguments quote
  | mixed_arguments ',' { emit(state, "SEPARATOR", ","); }
  ;
/* One argument group of a triple, knowledge, learn or user-information command; may be empty. */
argument_items
  : %empty
  | argument_items item
  | argument_items quote
  ;

bare_keyword
  : "^sameProposal"       { emit(state, "GETSAMEPROPOSAL", "sameProposal"); }
  | "^previousProposal"   { emit(state, "GETPREVIOUSPROPOSAL", "previousProposal"); }
  | "^nextProposal"       { emit(state, "GETPROPOSAL", "nextProposal"); }
  | "^stayInScope"        { emit(state, "KEEP", "stayinscope"); }
  | "^stopPush"           { emit(state, "STOPPUSH", "STOPPUSH"); }
  | "^startPush"          { emit(state, "STARTPUSH", "STARTPUSH"); }
  | "^topicRandom"        { emit(state, "TOPICRANDOM", "TOPICRANDOM"); }
  | "^releaseFocus"       { emit(state, "EXIT", "releaseFocus"); }
  | "^noStack"            { emit(state, "nostack", "nostack"); }
  | "^first"              { emit(state, "FIRST", "first"); }
  | "^rand"               { emit(state, "RAND", "rand"); }
  | "^repeat"             { emit(state, "REPEAT", "repeat"); }
  | "^lessPriority"       { emit(state, "LESSPRIORITY", "lessPriority"); }
  | "^exact"              { emit(state, "EXACT", "exact"); }
  | "^empty"              { emit(state, "EMPTY", "EMPTY"); }
  | "^break"              { emit(state, "break", "break"); }
  ;
/* Commands whose argument is an element list (a comma in it is a plain word). */
answer_keyword
  : "^trToEnglish"        { emit(state, "TRANSLATIONTO", "trToEnglish"); }
  | "^trFromEnglish"      { emit(state, "TRANSLATIONFROM", "trFromEnglish"); }
  | "^generate"           { emit(state, "MKGENERATE", "generate"); }
  | "^goto"               { emit(state, "gotoProposal", "goto"); }
  | "^gotoReactivate"     { emit(state, "gotoReactivate", "gotoReactivate"); }
  | "^gotoRandom"         { emit(state, "gotoRandom", "gotoRandom"); }
  | "^topic"              { emit(state, "gotopic", "topic"); }
  | "^play"               { emit(state, "PLAY", "play"); }
  | "^deactivate"         { emit(state, "DEACTIVATE", "deactivate"); }
  | "^activate"           { emit(state, "ACTIVATE", "activate"); }
  | "^interpret"          { emit(state, "INTERPRET", "interpret"); }
  | "^wiki"               { emit(state, "WIKI", "WIKI"); }
  | "^noPick"             { emit(state, "NOPICK", "nopick"); }
  | "^pick"               { emit(state, "PICK", "pick"); }
  | "^runBehavior"        { emit(state, "runbehavior", "runbehavior"); }
  | "^background"         { emit(state, "background", "background"); }
  | "^deactivateTopic"    { emit(state, "deactivatetopic", "deactivatetopic"); }
  | "^deactivateTopicProposal" { emit(state, "deactivatetopicproposal", "deactivatetopicproposal"); }
  | "^switchFocus"        { emit(state, "switchfocus", "switchfocus"); }
  | "^clearConcept"       { emit(state, "clearconcept", "clearconcept"); }
  | "^size"               { emit(state, "size", "size"); }
  | "^applicationInfo"    { emit(state, "appinfo", "appinfo"); }
  | "^triggerApplication" { emit(state, "triggerapplication", "triggerapplication"); }
  | "^context"            { emit(state, "context", "context"); }
  ;
/* Commands whose arguments mix items, quotes and separating commas. */
list_keyword
  : "^gotoTagList"        { emit(state, "gotoTagList", "gotoTagList"); }
  | "^enumerate"          { emit(state, "enumerate", "enumerate"); }
  | "^startSound"         { emit(state, "animatedspeech", "^startSound"); }
  | "^runSound"           { emit(state, "animatedspeech", "^runSound"); }
  | '^' WORD              { emit(state, "usedFunction", $2); }
  ;
/* Animated-speech commands: the keyword itself, caret included, is the value. */
speech_keyword
  : "^start"              { emit(state, "animatedspeech", "^start"); }
  | "^stop"               { emit(state, "animatedspeech", "^stop"); }
  | "^wait"               { emit(state, "animatedspeech", "^wait"); }
  | "^mode"               { emit(state, "animatedspeech", "^mode"); }
  | "^run"                { emit(state, "animatedspeech", "^run"); }
  | "^runTag"             { emit(state, "animatedspeech", "^runTag"); }
  | "^startTag"           { emit(state, "animatedspeech", "^startTag"); }
  | "^stopTag"            { emit(state, "animatedspeech", "^stopTag"); }
  | "^waitTag"            { emit(state, "animatedspeech", "^waitTag"); }
  | "^stopSound"          { emit(state, "animatedspeech", "^stopSound"); }
  | "^waitSound"          { emit(state, "animatedspeech", "^waitSound"); }
  | "^inputMode2"         { emit(state, "animatedspeech", "^inputMode2"); }
  ;
/* A plain word, then a value. */
pair_keyword
  : "^topicTag"           { emit(state, "topictag", "topictag"); }
  | "^topicTagReactivate" { emit(state, "topictagreactivate", "topictagreactivate"); }
  | "^addToConcept"       { emit(state, "addtoconcept", "addtoconcept"); }
  | "^removeFromConcept"  { emit(state, "removefromconcept", "removefromconcept"); }
  | "^isInConcept"        { emit(state, "isinconcept", "isinconcept"); }
  ;
triple_keyword
  : "^addword"            { emit(state, "addword", "addword"); }
  | "^replace"            { emit(state, "replace", "replace"); }
  | "^sayTime"            { emit(state, "sayTime", "sayTime"); }
  ;
knowledge_keyword
  : "^addKnowledge"       { emit(state, "addKnowledge", "addKnowledge"); }
  | "^updateKnowledge"    { emit(state, "updateKnowledge", "updateKnowledge"); }
  | "^queryKnowledge"     { emit(state, "queryKnowledge", "queryKnowledge"); }
  | "^containsKnowledge"  { emit(state, "containsKnowledge", "containsKnowledge"); }
  | "^removeKnowledge"    { emit(state, "removeKnowledge", "removeKnowledge"); }
  | "^requiredInfos"      { emit(state, "requiredInfos", "requiredInfos"); }
  ;

%%

namespace {

/* Records the error at the last token read and returns; the parser then stops. */
void topicerror(RZ::Dialog::TopicScanner& scanner, TopicParseState&,
                RZ::Dialog::ParserErrorCollector& errors, const char* message) {
  const RZ::Dialog::TopicLocation& at = scanner.location();
  const QString token = scanner.lastLexeme().toString();
  const QString text = QStringLiteral("Error ") + token + QStringLiteral(" line ") +
                       QString::number(at.firstLine) + QStringLiteral(" character ") +
                       QString::number(at.firstColumn) + QStringLiteral(" ") + QString::fromUtf8(message);
  errors.setError(text, token, at.firstColumn, at.firstLine);
}

}  // namespace
