/* The topic grammar: an LALR(1) grammar of the topic-script language, free of conflicts, whose
 * actions append Instruction records to the process-wide TopicParseState. Structure is expressed
 * by bracketing instructions (RULEORBEGIN ... RULEOREND, PARAMETERBEGIN ... PARAMETEREND, an
 * opening instruction and a flag closing an assignment), so the model builder can rebuild it with
 * a stack.
 *
 * Positions: an action reads the scanner's location at the moment it runs, that is the last token
 * delivered. Where the parser must read one token past a construct to know it is complete (the
 * "u:" of a rule that might be private, a variable that might be assigned, the end of a learning
 * concept's answer), the instruction carries that following token's position. Keep that in mind
 * when reshaping a rule: a new lookahead need moves positions.
 *
 * Errors: the parser has no error productions. The first token no production accepts, or a stack
 * deeper than 10000 entries, goes to topicerror ("syntax error", "memory exhausted"), which records
 * the pending error in topicErrorCollector and returns; the parse then answers non-zero. Nothing is
 * thrown through the generated code, whose grown stacks would otherwise leak. */

%code requires {
#include "parser/TopicScanner.h"
/* Text values are plain runs of the scan buffer, so the stacks may grow by copying bytes. */
#define TOPICSTYPE_IS_TRIVIAL 1
}

%code {
#include "parser/ParserErrorCollector.h"
#include "parser/TopicParseState.h"

#include <cstring>

int topiclex();
void topicerror(const char* message);

namespace {

using RZ::Dialog::TopicText;
using RZ::Dialog::topicParseState;

TopicText literal(const char* text) { return TopicText{text, static_cast<int>(std::strlen(text))}; }

void emit(const char* name, TopicText value) { topicParseState.emitInstruction(name, value); }
void emit(const char* name, const char* value) { emit(name, literal(value)); }
void emit(const char* name, const QString& value) { topicParseState.emitInstruction(name, value); }

}  // namespace
}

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
  : "multilanguage:" WORD { emit("redirection", $2); } language_pairs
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
  : WORD { emit("newTopic", $1); }
  ;
topic_options
  : %empty
  | topic_options topic_option
  ;
topic_option
  : "^noStay"             { emit("nostay", "nostay"); }
  | "^push"               { emit("push", "push"); }
  | "^noPush"             { emit("noPush", "noPush"); }
  | "^resetOnFocus"       { emit("resetOnFocus", "resetOnFocus"); }
  | "^exclusive"          { emit("exclusive", "exclusive"); }
  | "^notInEmbeddedASR"   { emit("noreco", "notInEmbeddedASR"); }
  | "^noLeave"            { emit("NOLEAVE", "noLeave"); }
  | "^rand"               { emit("rand", "rand"); }
  | "^repeat"             { emit("repeat", "repeat"); }
  | "^fallback"           { emit("fallback", "fallback"); }
  | "^tools"              { emit("TOOLS", "TOOLS"); }
  | "^interruption"       { emit("INTERRUPTION", "INTERRUPTION"); }
  | "^smalltalk"          { emit("smalltalk", "smalltalk"); }
  | "^noPick"             { emit("nopick", "nopick"); }
  | "^noStack"            { emit("nostack", "nostack"); }
  | "^preProcess"         { emit("preprocess", "preprocess"); }
  | "^preProcessReplace"  { emit("preprocessreplace", "preprocessreplace"); }
  | "^postProcess"        { emit("postprocess", "postprocess"); }
  ;
/* LANGUAGE goes right after newTopic, ahead of the topic options. */
language_statement
  : "language:" WORD { topicParseState.emitLanguage($2.toString()); }
  ;
model_part
  : %empty
  | "model:" WORD { emit("model", $2); }
  ;
frequency_part
  : %empty
  | "frequency:" year_part month_part day_part hour_part minute_part
  ;
year_part
  : %empty
  | "^year" WORD { emit("year", $2); }
  ;
month_part
  : %empty
  | "^month" WORD { emit("month", $2); }
  ;
day_part
  : %empty
  | "^day" WORD { emit("day", $2); }
  ;
hour_part
  : %empty
  | "^hour" WORD { emit("hour", $2); }
  ;
minute_part
  : %empty
  | "^minute" WORD { emit("minute", $2); }
  ;
overload_list
  : %empty
  | overload_list "overload:" WORD { emit("OVERLOAD", $3); }
  ;
include_list
  : %empty
  | include_list "include:" WORD { emit("INCLUDE", $3); }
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
  : "garbage:" { emit("GARBAGE", "GARBAGE"); }
  ;
recover_statement
  : "recover:" { emit("RECOVER", "RECOVER"); }
  ;
dynamic_statement
  : "dynamic:" WORD { emit("CONCEPTDYNAMIC", $2); }
  ;
concept_statement
  : "concept:" { emit("CONCEPT", "concept:"); } '(' word_element ')' answer_start element_list
  ;
description_statement
  : "description:" { emit("DESCRIPTION", "DESCRIPTION"); } element_list
  ;
proposal_statement
  : "proposal:" { emit("proposal", ""); emit("PROPOSAL", "proposal:"); } element_list sub_rule_list
  ;

/* TRIGGER is emitted once the token after "u:" shows the rule is not private, so it carries the
   position of the opening parenthesis. A private rule emits ROOTDIALOG instead. */
user_rule
  : "u:" { emit("TRIGGER", "u:"); } rule_body sub_rule_list
  | "u:" private_marker rule_body sub_rule_list
  | "su:" { emit("SUPERTRIGGER", "su:"); } rule_body sub_rule_list
  ;
private_marker
  : "^private" { emit("ROOTDIALOG", "private"); }
  ;
skin_statement
  : "s:" { emit("SKIN", "s:"); } rule_body
  ;
learning_statement
  : "l:" { emit("LEARNING", "l:"); } rule_body
  ;

/* The pattern in parentheses, then the answer; ANSWER stands at the closing parenthesis. */
rule_body
  : '(' element_list ')' answer_start element_list
  ;
answer_start
  : %empty { emit("ANSWER", ""); }
  ;

/* Nested rules follow a proposal or a user rule as a flat list; the keyword's digit is the depth. */
sub_rule_list
  : %empty
  | sub_rule_list sub_rule
  ;
sub_rule
  : NESTED_USER { emit("SUBDIALOG", $1); } rule_body
  | case_keyword rule_body
  | case_keyword case_answer_start element_list
  | event_rule_keyword answer_start element_list
  ;
/* A case rule may carry a pattern. Whether one follows is only known from the next token, so the
   answer of a case rule without a pattern is placed at its keyword, as for the other event rules,
   whose answer follows at once. */
case_keyword
  : NESTED_CASE    { emit("CASE", $1); topicParseState.rememberLocation(); }
  ;
case_answer_start
  : %empty { topicParseState.emitAtRememberedLocation("ANSWER", literal("")); }
  ;
event_rule_keyword
  : NESTED_TIMEOUT { emit("TIMEOUT", $1); }
  | NESTED_ERROR   { emit("ERROR", $1); }
  ;

/* ---- Statements built from several tokens or cut from a block. ---- */

inference_statement
  : INFERENCE_BLOCK { topicParseState.emitInferenceRules($1); }
  ;
pronunciation_statement
  : "pronunciation:" '(' WORD ')' '[' WORD ']'
    { topicParseState.emitPronunciation($3.toString(), $6.toString()); }
  ;
predicate_statement
  : "predicate<" WORD ">:" { topicParseState.predicateValues << $2.toString(); }
    '[' predicate_words ']' { topicParseState.emitPredicate(); }
  ;
predicate_words
  : %empty
  | predicate_words WORD { topicParseState.predicateValues << $2.toString(); }
  ;
function_definition
  : "def:" WORD { topicParseState.functionDefinition << $2.toString(); }
    '(' parameter_list ')' { topicParseState.emitDefinedFunction(); emit("ANSWER", ""); }
    element_list
  ;
parameter_list
  : %empty
  | parameter_list '$' WORD { topicParseState.functionDefinition << $3.toString(); }
  | parameter_list ','
  ;
/* The concept's name is the value of its own word element. The closing assignment waits for the
   token after the answer and carries its position. */
learning_concept_statement
  : "learningConcept:" { emit("CONCEPT", "concept:"); }
    '(' word_element { topicParseState.rememberLearningConcept(); } ')' answer_start element_list
    { topicParseState.emitLearningConceptAssignment(); }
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
  | ',' { emit("word", ","); }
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
  | '~' WORD              { emit("wordConcept", $2); }
  | '_'                   { emit("STORE", "_"); }
  | '*'                   { emit("WILDCARD", "*"); }
  | "*0"                  { emit("OPTIONALWILDCARD", "*0"); }
  | "in:" WORD            { emit("IN", $2); }
  | "out:" WORD           { emit("OUT", $2); }
  | "e:" WORD             { emit("event", $2); }
  | '%' WORD              { emit("ID", $2); emit("animatedspeech", "$Dialog/Tag=" + $2.toString()); }
  | variable_item
  | preference_item
  | assignment
  | comparison
  | "^exist" '(' WORD { emit("exist", $3); } ')' { emit("flagcondition", "flagcondition"); }
  | "^notExist" '(' WORD { emit("notexist", $3); } ')' { emit("flagcondition", "flagcondition"); }
  | "^clear" '(' WORD ')' { emit("clear", $3); }
  | ESCAPED_QUOTE         { emit("word", "\""); }
  | function_item
  | remote_call
  | speech_command
  | knowledge_call
  | user_info_call
  | learn_command
  | SCRIPT_BLOCK          { topicParseState.emitBlock("SCRIPT", $1); }
  | HTML_BLOCK            { topicParseState.emitBlock("HTML", $1); }
  | SPARQL_BLOCK          { topicParseState.emitSparql($1); }
  | '\\' WORD '=' WORD '\\' { topicParseState.emitTts($2.toString(), $4.toString()); }
  ;

word_element
  : WORD        { emit("word", $1); }
  | ':'         { emit("word", ":"); }
  | MACRO_BLOCK { emit("word", topicParseState.macroText($1)); }
  ;
negation
  : NOT_WORD    { emit("wordnegation", $1); }
  | '!'         { emit("word", "!"); }
  ;
choice
  : '[' { emit("RULEORBEGIN", ""); } choice_list ']' { emit("RULEOREND", ""); }
  ;
optional_group
  : '{' { emit("RULEOPTIONALBEGIN", ""); } choice_list '}' { emit("RULEOPTIONALEND", ""); }
  ;
quote
  : QUOTE { emit("RULEQUOTEBEGIN", ""); } quote_elements QUOTE { emit("RULEQUOTEEND", ""); }
  ;

/* As an item, a variable waits for the next token (it might be assigned or compared) and carries
   that token's position; as a value it carries its name's. */
variable_item
  : '$' WORD { emit("variable", $2); }
  ;
preference_item
  : "$$" WORD { emit("preference", $2); }
  ;

/* ---- Assignments and comparisons: the name's reduction emits the opening instruction once the
   operator is seen; the value follows; a flag closes. ---- */

assignment
  : '$' variable_to_assign '=' value              { emit("flagaffectation", "flagaffectation"); }
  | '$' variable_to_assign '=' knowledge_call     { emit("flagaffectation", "flagaffectation"); }
  | "$$" preference_to_assign '=' value           { emit("flagaffectation", "flagaffectation"); }
  ;
comparison
  : '$' variable_equal "==" value                 { emit("flagcondition", "flagcondition"); }
  | '$' variable_equal "==" knowledge_call        { emit("flagcondition", "flagcondition"); }
  | "$$" preference_equal "==" value              { emit("flagcondition", "flagcondition"); }
  | '$' variable_different "<>" value             { emit("flagcondition", "flagcondition"); }
  | "$$" preference_different "<>" value          { emit("flagcondition", "flagcondition"); }
  | '$' variable_less '<' value                   { emit("flagcondition", "flagcondition"); }
  | "$$" preference_less '<' value                { emit("flagcondition", "flagcondition"); }
  | '$' variable_greater '>' value                { emit("flagcondition", "flagcondition"); }
  | "$$" preference_greater '>' value             { emit("flagcondition", "flagcondition"); }
  ;
variable_to_assign     : WORD { emit("affectation", $1); } ;
preference_to_assign   : WORD { emit("affectationpref", $1); } ;
variable_equal         : WORD { emit("condition", $1); } ;
preference_equal       : WORD { emit("conditionpref", $1); } ;
variable_different     : WORD { emit("conditiondif", $1); } ;
preference_different   : WORD { emit("conditionprefdif", $1); } ;
variable_less          : WORD { emit("conditioninf", $1); } ;
preference_less        : WORD { emit("conditionprefinf", $1); } ;
variable_greater       : WORD { emit("conditionsup", $1); } ;
preference_greater     : WORD { emit("conditionprefsup", $1); } ;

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
  | "^firstOptional" { emit("FIRST", "first"); } '[' { emit("RULEORBEGIN", ""); } choice_list ']'
    { emit("EMPTY", "EMPTY"); emit("RULEOREND", ""); }
  | answer_keyword arguments_open element_list arguments_close
  | list_keyword arguments_open mixed_arguments arguments_close
  | pair_keyword arguments_open plain_argument argument_separator value arguments_close
  | triple_keyword arguments_open argument_items argument_separator argument_items
    argument_separator argument_items arguments_close
  | "^link" { emit("link", "link"); } arguments_open plain_argument argument_separator
    plain_argument argument_separator plain_argument argument_separator plain_argument
    arguments_close
  ;
speech_command
  : speech_keyword arguments_open element_list arguments_close
  ;
remote_call
  : "^pCall" '(' WORD { emit("pCall", $3); } arguments_open mixed_arguments arguments_close ')'
  | "^sCall" '(' WORD { emit("sCall", $3); } arguments_open mixed_arguments arguments_close ')'
  | "^call" '(' WORD { emit("call", $3); } arguments_open mixed_arguments arguments_close ')'
  ;
knowledge_call
  : knowledge_keyword arguments_open argument_items argument_separator argument_items
    argument_separator argument_items arguments_close
  ;
learn_command
  : "^learn" { emit("learnBehavior", "learnBehavior"); } arguments_open argument_items
    argument_separator argument_items arguments_close
  ;
user_info_call
  : "^getUserInfo" { emit("getUserInfo", "getUserInfo"); } arguments_open argument_items
    arguments_close
  | "^setUserInfo" { emit("setUserInfo", "setUserInfo"); } arguments_open argument_items
    argument_separator argument_items arguments_close
  | "^hasUserInfo" { emit("hasUserInfo", "hasUserInfo"); } arguments_open argument_items
    arguments_close
  | "^removeUserInfo" { emit("removeUserInfo", "removeUserInfo"); } arguments_open argument_items
    arguments_close
  ;

arguments_open
  : '(' { emit("PARAMETERBEGIN", "("); }
  ;
arguments_close
  : ')' { emit("PARAMETEREND", ")"); }
  ;
argument_separator
  : ',' { emit("SEPARATOR", ","); }
  ;
plain_argument
  : WORD { emit("word", $1); }
  ;
/* Items, quotes and separating commas in any order. */
mixed_arguments
  : %empty
  | mixed_arguments item
  | mixed_arguments quote
  | mixed_arguments ',' { emit("SEPARATOR", ","); }
  ;
/* One argument group of a triple, knowledge, learn or user-information command; may be empty. */
argument_items
  : %empty
  | argument_items item
  | argument_items quote
  ;

bare_keyword
  : "^sameProposal"       { emit("GETSAMEPROPOSAL", "sameProposal"); }
  | "^previousProposal"   { emit("GETPREVIOUSPROPOSAL", "previousProposal"); }
  | "^nextProposal"       { emit("GETPROPOSAL", "nextProposal"); }
  | "^stayInScope"        { emit("KEEP", "stayinscope"); }
  | "^stopPush"           { emit("STOPPUSH", "STOPPUSH"); }
  | "^startPush"          { emit("STARTPUSH", "STARTPUSH"); }
  | "^topicRandom"        { emit("TOPICRANDOM", "TOPICRANDOM"); }
  | "^releaseFocus"       { emit("EXIT", "releaseFocus"); }
  | "^noStack"            { emit("nostack", "nostack"); }
  | "^first"              { emit("FIRST", "first"); }
  | "^rand"               { emit("RAND", "rand"); }
  | "^repeat"             { emit("REPEAT", "repeat"); }
  | "^lessPriority"       { emit("LESSPRIORITY", "lessPriority"); }
  | "^exact"              { emit("EXACT", "exact"); }
  | "^empty"              { emit("EMPTY", "EMPTY"); }
  | "^break"              { emit("break", "break"); }
  ;
/* Commands whose argument is an element list (a comma in it is a plain word). */
answer_keyword
  : "^trToEnglish"        { emit("TRANSLATIONTO", "trToEnglish"); }
  | "^trFromEnglish"      { emit("TRANSLATIONFROM", "trFromEnglish"); }
  | "^generate"           { emit("MKGENERATE", "generate"); }
  | "^goto"               { emit("gotoProposal", "goto"); }
  | "^gotoReactivate"     { emit("gotoReactivate", "gotoReactivate"); }
  | "^gotoRandom"         { emit("gotoRandom", "gotoRandom"); }
  | "^topic"              { emit("gotopic", "topic"); }
  | "^play"               { emit("PLAY", "play"); }
  | "^deactivate"         { emit("DEACTIVATE", "deactivate"); }
  | "^activate"           { emit("ACTIVATE", "activate"); }
  | "^interpret"          { emit("INTERPRET", "interpret"); }
  | "^wiki"               { emit("WIKI", "WIKI"); }
  | "^noPick"             { emit("NOPICK", "nopick"); }
  | "^pick"               { emit("PICK", "pick"); }
  | "^runBehavior"        { emit("runbehavior", "runbehavior"); }
  | "^background"         { emit("background", "background"); }
  | "^deactivateTopic"    { emit("deactivatetopic", "deactivatetopic"); }
  | "^deactivateTopicProposal" { emit("deactivatetopicproposal", "deactivatetopicproposal"); }
  | "^switchFocus"        { emit("switchfocus", "switchfocus"); }
  | "^clearConcept"       { emit("clearconcept", "clearconcept"); }
  | "^size"               { emit("size", "size"); }
  | "^applicationInfo"    { emit("appinfo", "appinfo"); }
  | "^triggerApplication" { emit("triggerapplication", "triggerapplication"); }
  | "^context"            { emit("context", "context"); }
  ;
/* Commands whose arguments mix items, quotes and separating commas. */
list_keyword
  : "^gotoTagList"        { emit("gotoTagList", "gotoTagList"); }
  | "^enumerate"          { emit("enumerate", "enumerate"); }
  | "^startSound"         { emit("animatedspeech", "^startSound"); }
  | "^runSound"           { emit("animatedspeech", "^runSound"); }
  | '^' WORD              { emit("usedFunction", $2); }
  ;
/* Animated-speech commands: the keyword itself, caret included, is the value. */
speech_keyword
  : "^start"              { emit("animatedspeech", "^start"); }
  | "^stop"               { emit("animatedspeech", "^stop"); }
  | "^wait"               { emit("animatedspeech", "^wait"); }
  | "^mode"               { emit("animatedspeech", "^mode"); }
  | "^run"                { emit("animatedspeech", "^run"); }
  | "^runTag"             { emit("animatedspeech", "^runTag"); }
  | "^startTag"           { emit("animatedspeech", "^startTag"); }
  | "^stopTag"            { emit("animatedspeech", "^stopTag"); }
  | "^waitTag"            { emit("animatedspeech", "^waitTag"); }
  | "^stopSound"          { emit("animatedspeech", "^stopSound"); }
  | "^waitSound"          { emit("animatedspeech", "^waitSound"); }
  | "^inputMode2"         { emit("animatedspeech", "^inputMode2"); }
  ;
/* A plain word, then a value. */
pair_keyword
  : "^topicTag"           { emit("topictag", "topictag"); }
  | "^topicTagReactivate" { emit("topictagreactivate", "topictagreactivate"); }
  | "^addToConcept"       { emit("addtoconcept", "addtoconcept"); }
  | "^removeFromConcept"  { emit("removefromconcept", "removefromconcept"); }
  | "^isInConcept"        { emit("isinconcept", "isinconcept"); }
  ;
triple_keyword
  : "^addword"            { emit("addword", "addword"); }
  | "^replace"            { emit("replace", "replace"); }
  | "^sayTime"            { emit("sayTime", "sayTime"); }
  ;
knowledge_keyword
  : "^addKnowledge"       { emit("addKnowledge", "addKnowledge"); }
  | "^updateKnowledge"    { emit("updateKnowledge", "updateKnowledge"); }
  | "^queryKnowledge"     { emit("queryKnowledge", "queryKnowledge"); }
  | "^containsKnowledge"  { emit("containsKnowledge", "containsKnowledge"); }
  | "^removeKnowledge"    { emit("removeKnowledge", "removeKnowledge"); }
  | "^requiredInfos"      { emit("requiredInfos", "requiredInfos"); }
  ;

%%

/* Records the error at the last token read and returns; the parser then stops. */
void topicerror(const char* message) {
  const RZ::Dialog::TopicLocation& at = RZ::Dialog::TopicScanner::location();
  const QString token = RZ::Dialog::TopicScanner::lastLexeme().toString();
  const QString text = QStringLiteral("Error ") + token + QStringLiteral(" line ") +
                       QString::number(at.firstLine) + QStringLiteral(" character ") +
                       QString::number(at.firstColumn) + QStringLiteral(" ") + QString::fromUtf8(message);
  RZ::Dialog::topicErrorCollector.setError(text, token, at.firstColumn, at.firstLine);
}
