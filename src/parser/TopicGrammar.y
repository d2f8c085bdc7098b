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
 * concept's answer), the instruction carries that following token's position; the end of input
 * stands right after the script's last token. Keep that in mind when reshaping a rule: a new
 * lookahead need moves positions.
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
#include "parser/InstructionNames.h"
#include "parser/ParserErrorCollector.h"
#include "parser/TopicParseState.h"

#include <cstring>

namespace {

namespace Name = RZ::Dialog::InstructionName;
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
  : "multilanguage:" WORD { emit(state, Name::Redirection, $2); } language_pairs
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
  : WORD { emit(state, Name::NewTopic, $1); }
  ;
topic_options
  : %empty
  | topic_options topic_option
  ;
topic_option
  : "^noStay"             { emit(state, Name::NoStayOption, "nostay"); }
  | "^push"               { emit(state, Name::PushOption, "push"); }
  | "^noPush"             { emit(state, Name::NoPushOption, "noPush"); }
  | "^resetOnFocus"       { emit(state, Name::ResetOnFocusOption, "resetOnFocus"); }
  | "^exclusive"          { emit(state, Name::ExclusiveOption, "exclusive"); }
  | "^notInEmbeddedASR"   { emit(state, Name::NoRecoOption, "notInEmbeddedASR"); }
  | "^noLeave"            { emit(state, Name::NoLeaveOption, "noLeave"); }
  | "^rand"               { emit(state, Name::RandOption, "rand"); }
  | "^repeat"             { emit(state, Name::RepeatOption, "repeat"); }
  | "^fallback"           { emit(state, Name::Fallback, "fallback"); }
  | "^tools"              { emit(state, Name::Tools, "TOOLS"); }
  | "^interruption"       { emit(state, Name::Interruption, "INTERRUPTION"); }
  | "^smalltalk"          { emit(state, Name::SmalltalkOption, "smalltalk"); }
  | "^noPick"             { emit(state, Name::NoPickOption, "nopick"); }
  | "^noStack"            { emit(state, Name::NoStackOption, "nostack"); }
  | "^preProcess"         { emit(state, Name::Preprocess, "preprocess"); }
  | "^preProcessReplace"  { emit(state, Name::PreprocessReplace, "preprocessreplace"); }
  | "^postProcess"        { emit(state, Name::Postprocess, "postprocess"); }
  ;
/* LANGUAGE goes right after newTopic, ahead of the topic options. */
language_statement
  : "language:" WORD { state.emitLanguage($2.toString()); }
  ;
model_part
  : %empty
  | "model:" WORD { emit(state, Name::Model, $2); }
  ;
frequency_part
  : %empty
  | "frequency:" year_part month_part day_part hour_part minute_part
  ;
year_part
  : %empty
  | "^year" WORD { emit(state, Name::Year, $2); }
  ;
month_part
  : %empty
  | "^month" WORD { emit(state, Name::Month, $2); }
  ;
day_part
  : %empty
  | "^day" WORD { emit(state, Name::Day, $2); }
  ;
hour_part
  : %empty
  | "^hour" WORD { emit(state, Name::Hour, $2); }
  ;
minute_part
  : %empty
  | "^minute" WORD { emit(state, Name::Minute, $2); }
  ;
overload_list
  : %empty
  | overload_list "overload:" WORD { emit(state, Name::Overload, $3); }
  ;
include_list
  : %empty
  | include_list "include:" WORD { emit(state, Name::Include, $3); }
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
  : "garbage:" { emit(state, Name::Garbage, "GARBAGE"); }
  ;
recover_statement
  : "recover:" { emit(state, Name::Recover, "RECOVER"); }
  ;
dynamic_statement
  : "dynamic:" WORD { emit(state, Name::ConceptDynamic, $2); }
  ;
concept_statement
  : "concept:" { emit(state, Name::Concept, "concept:"); } '(' word_element ')' answer_start element_list
  ;
description_statement
  : "description:" { emit(state, Name::Description, "DESCRIPTION"); } element_list
  ;
proposal_statement
  : "proposal:" { emit(state, Name::ProposalStart, ""); emit(state, Name::Proposal, "proposal:"); } element_list sub_rule_list
  ;

/* TRIGGER is emitted once the token after "u:" shows the rule is not private, so it carries the
   position of the opening parenthesis. A private rule emits ROOTDIALOG instead. */
user_rule
  : "u:" { emit(state, Name::Trigger, "u:"); } rule_body sub_rule_list
  | "u:" private_marker rule_body sub_rule_list
  | "su:" { emit(state, Name::SuperTrigger, "su:"); } rule_body sub_rule_list
  ;
private_marker
  : "^private" { emit(state, Name::RootDialog, "private"); }
  ;
skin_statement
  : "s:" { emit(state, Name::Skin, "s:"); } rule_body
  ;
learning_statement
  : "l:" { emit(state, Name::Learning, "l:"); } rule_body
  ;

/* The pattern in parentheses, then the answer; ANSWER stands at the closing parenthesis. */
rule_body
  : '(' element_list ')' answer_start element_list
  ;
answer_start
  : %empty { emit(state, Name::Answer, ""); }
  ;

/* Nested rules follow a proposal or a user rule as a flat list; the keyword's digit is the depth. */
sub_rule_list
  : %empty
  | sub_rule_list sub_rule
  ;
sub_rule
  : NESTED_USER { emit(state, Name::SubDialog, $1); } rule_body
  | case_keyword rule_body
  | case_keyword case_answer_start element_list
  | event_rule_keyword answer_start element_list
  ;
/* A case rule may carry a pattern. Whether one follows is only known from the next token, so the
   answer of a case rule without a pattern is placed at its keyword, as for the other event rules,
   whose answer follows at once. */
case_keyword
  : NESTED_CASE    { emit(state, Name::Case, $1); state.rememberLocation(); }
  ;
case_answer_start
  : %empty { state.emitAtRememberedLocation(Name::Answer, literal("")); }
  ;
event_rule_keyword
  : NESTED_TIMEOUT { emit(state, Name::Timeout, $1); }
  | NESTED_ERROR   { emit(state, Name::ErrorCase, $1); }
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
    '(' parameter_list ')' { state.emitDefinedFunction(); emit(state, Name::Answer, ""); }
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
  : "learningConcept:" { emit(state, Name::Concept, "concept:"); }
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
  | ',' { emit(state, Name::Word, ","); }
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
  | '~' WORD              { emit(state, Name::WordConcept, $2); }
  | '_'                   { emit(state, Name::Store, "_"); }
  | '*'                   { emit(state, Name::Wildcard, "*"); }
  | "*0"                  { emit(state, Name::OptionalWildcard, "*0"); }
  | "in:" WORD            { emit(state, Name::In, $2); }
  | "out:" WORD           { emit(state, Name::Out, $2); }
  | "e:" WORD             { emit(state, Name::Event, $2); }
  | '%' WORD              { emit(state, Name::Id, $2); emit(state, Name::AnimatedSpeech, "$Dialog/Tag=" + $2.toString()); }
  | variable_item
  | preference_item
  | assignment
  | comparison
  | "^exist" '(' WORD { emit(state, Name::Exist, $3); } ')' { emit(state, Name::FlagCondition, "flagcondition"); }
  | "^notExist" '(' WORD { emit(state, Name::NotExist, $3); } ')' { emit(state, Name::FlagCondition, "flagcondition"); }
  | "^clear" '(' WORD ')' { emit(state, Name::Clear, $3); }
  | ESCAPED_QUOTE         { emit(state, Name::Word, "\""); }
  | function_item
  | remote_call
  | speech_command
  | knowledge_call
  | user_info_call
  | learn_command
  | SCRIPT_BLOCK          { state.emitBlock(Name::Script, $1); }
  | HTML_BLOCK            { state.emitBlock(Name::Html, $1); }
  | SPARQL_BLOCK          { state.emitSparql($1); }
  | '\\' WORD '=' WORD '\\' { state.emitTts($2.toString(), $4.toString()); }
  ;

word_element
  : WORD        { emit(state, Name::Word, $1); }
  | ':'         { emit(state, Name::Word, ":"); }
  | MACRO_BLOCK { emit(state, Name::Word, state.macroText($1)); }
  ;
negation
  : NOT_WORD    { emit(state, Name::WordNegation, $1); }
  | '!'         { emit(state, Name::Word, "!"); }
  ;
choice
  : '[' { emit(state, Name::OrBegin, ""); } choice_list ']' { emit(state, Name::OrEnd, ""); }
  ;
optional_group
  : '{' { emit(state, Name::OptionalBegin, ""); } choice_list '}' { emit(state, Name::OptionalEnd, ""); }
  ;
quote
  : QUOTE { emit(state, Name::QuoteBegin, ""); } quote_elements QUOTE { emit(state, Name::QuoteEnd, ""); }
  ;

/* As an item, a variable waits for the next token (it might be assigned or compared) and carries
   that token's position; as a value it carries its name's. */
variable_item
  : '$' WORD { emit(state, Name::Variable, $2); }
  ;
preference_item
  : "$$" WORD { emit(state, Name::Preference, $2); }
  ;

/* ---- Assignments and comparisons: the name's reduction emits the opening instruction once the
   operator is seen; the value follows; a flag closes. ---- */

assignment
  : '$' variable_to_assign '=' value              { emit(state, Name::FlagAffectation, "flagaffectation"); }
  | '$' variable_to_assign '=' knowledge_call     { emit(state, Name::FlagAffectation, "flagaffectation"); }
  | "$$" preference_to_assign '=' value           { emit(state, Name::FlagAffectation, "flagaffectation"); }
  ;
comparison
  : '$' variable_equal "==" value                 { emit(state, Name::FlagCondition, "flagcondition"); }
  | '$' variable_equal "==" knowledge_call        { emit(state, Name::FlagCondition, "flagcondition"); }
  | "$$" preference_equal "==" value              { emit(state, Name::FlagCondition, "flagcondition"); }
  | '$' variable_different "<>" value             { emit(state, Name::FlagCondition, "flagcondition"); }
  | "$$" preference_different "<>" value          { emit(state, Name::FlagCondition, "flagcondition"); }
  | '$' variable_less '<' value                   { emit(state, Name::FlagCondition, "flagcondition"); }
  | "$$" preference_less '<' value                { emit(state, Name::FlagCondition, "flagcondition"); }
  | '$' variable_greater '>' value                { emit(state, Name::FlagCondition, "flagcondition"); }
  | "$$" preference_greater '>' value             { emit(state, Name::FlagCondition, "flagcondition"); }
  ;
variable_to_assign     : WORD { emit(state, Name::Affectation, $1); } ;
preference_to_assign   : WORD { emit(state, Name::AffectationPref, $1); } ;
variable_equal         : WORD { emit(state, Name::Condition, $1); } ;
preference_equal       : WORD { emit(state, Name::ConditionPref, $1); } ;
variable_different     : WORD { emit(state, Name::ConditionDif, $1); } ;
preference_different   : WORD { emit(state, Name::ConditionPrefDif, $1); } ;
variable_less          : WORD { emit(state, Name::ConditionInf, $1); } ;
preference_less        : WORD { emit(state, Name::ConditionPrefInf, $1); } ;
variable_greater       : WORD { emit(state, Name::ConditionSup, $1); } ;
preference_greater     : WORD { emit(state, Name::ConditionPrefSup, $1); } ;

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
  | "^firstOptional" { emit(state, Name::First, "first"); } '[' { emit(state, Name::OrBegin, ""); } choice_list ']'
    { emit(state, Name::Empty, "EMPTY"); emit(state, Name::OrEnd, ""); }
  | answer_keyword arguments_open element_list arguments_close
  | list_keyword arguments_open mixed_arguments arguments_close
  | pair_keyword arguments_open plain_argument argument_separator value arguments_close
  | triple_keyword arguments_open argument_items argument_separator argument_items
    argument_separator argument_items arguments_close
  | "^link" { emit(state, Name::Link, "link"); } arguments_open plain_argument argument_separator
    plain_argument argument_separator plain_argument argument_separator plain_argument
    arguments_close
  ;
speech_command
  : speech_keyword arguments_open element_list arguments_close
  ;
remote_call
  : "^pCall" '(' WORD { emit(state, Name::PCall, $3); } arguments_open mixed_arguments arguments_close ')'
  | "^sCall" '(' WORD { emit(state, Name::SCall, $3); } arguments_open mixed_arguments arguments_close ')'
  | "^call" '(' WORD { emit(state, Name::Call, $3); } arguments_open mixed_arguments arguments_close ')'
  ;
knowledge_call
  : knowledge_keyword arguments_open argument_items argument_separator argument_items
    argument_separator argument_items arguments_close
  ;
learn_command
  : "^learn" { emit(state, Name::LearnBehavior, "learnBehavior"); } arguments_open argument_items
    argument_separator argument_items arguments_close
  ;
user_info_call
  : "^getUserInfo" { emit(state, Name::GetUserInfo, "getUserInfo"); } arguments_open argument_items
    arguments_close
  | "^setUserInfo" { emit(state, Name::SetUserInfo, "setUserInfo"); } arguments_open argument_items
    argument_separator argument_items arguments_close
  | "^hasUserInfo" { emit(state, Name::HasUserInfo, "hasUserInfo"); } arguments_open argument_items
    arguments_close
  | "^removeUserInfo" { emit(state, Name::RemoveUserInfo, "removeUserInfo"); } arguments_open argument_items
    arguments_close
  ;

arguments_open
  : '(' { emit(state, Name::ParameterBegin, "("); }
  ;
arguments_close
  : ')' { emit(state, Name::ParameterEnd, ")"); }
  ;
argument_separator
  : ',' { emit(state, Name::Separator, ","); }
  ;
plain_argument
  : WORD { emit(state, Name::Word, $1); }
  ;
/* Items, quotes and separating commas in any order. */
mixed_arguments
  : %empty
  | mixed_arguments item
  | mixed_arguments quote
  | mixed_arguments ',' { emit(state, Name::Separator, ","); }
  ;
/* One argument group of a triple, knowledge, learn or user-information command; may be empty. */
argument_items
  : %empty
  | argument_items item
  | argument_items quote
  ;

bare_keyword
  : "^sameProposal"       { emit(state, Name::GetSameProposal, "sameProposal"); }
  | "^previousProposal"   { emit(state, Name::GetPreviousProposal, "previousProposal"); }
  | "^nextProposal"       { emit(state, Name::GetProposal, "nextProposal"); }
  | "^stayInScope"        { emit(state, Name::Keep, "stayinscope"); }
  | "^stopPush"           { emit(state, Name::StopPush, "STOPPUSH"); }
  | "^startPush"          { emit(state, Name::StartPush, "STARTPUSH"); }
  | "^topicRandom"        { emit(state, Name::TopicRandom, "TOPICRANDOM"); }
  | "^releaseFocus"       { emit(state, Name::Exit, "releaseFocus"); }
  | "^noStack"            { emit(state, Name::NoStackOption, "nostack"); }
  | "^first"              { emit(state, Name::First, "first"); }
  | "^rand"               { emit(state, Name::Rand, "rand"); }
  | "^repeat"             { emit(state, Name::Repeat, "repeat"); }
  | "^lessPriority"       { emit(state, Name::LessPriority, "lessPriority"); }
  | "^exact"              { emit(state, Name::Exact, "exact"); }
  | "^empty"              { emit(state, Name::Empty, "EMPTY"); }
  | "^break"              { emit(state, Name::Break, "break"); }
  ;
/* Commands whose argument is an element list (a comma in it is a plain word). */
answer_keyword
  : "^trToEnglish"        { emit(state, Name::TranslationTo, "trToEnglish"); }
  | "^trFromEnglish"      { emit(state, Name::TranslationFrom, "trFromEnglish"); }
  | "^generate"           { emit(state, Name::Generate, "generate"); }
  | "^goto"               { emit(state, Name::GotoProposal, "goto"); }
  | "^gotoReactivate"     { emit(state, Name::GotoReactivate, "gotoReactivate"); }
  | "^gotoRandom"         { emit(state, Name::GotoRandom, "gotoRandom"); }
  | "^topic"              { emit(state, Name::GotoTopic, "topic"); }
  | "^play"               { emit(state, Name::Play, "play"); }
  | "^deactivate"         { emit(state, Name::Deactivate, "deactivate"); }
  | "^activate"           { emit(state, Name::Activate, "activate"); }
  | "^interpret"          { emit(state, Name::Interpret, "interpret"); }
  | "^wiki"               { emit(state, Name::Wiki, "WIKI"); }
  | "^noPick"             { emit(state, Name::NoPick, "nopick"); }
  | "^pick"               { emit(state, Name::Pick, "pick"); }
  | "^runBehavior"        { emit(state, Name::RunBehavior, "runbehavior"); }
  | "^background"         { emit(state, Name::Background, "background"); }
  | "^deactivateTopic"    { emit(state, Name::DeactivateTopic, "deactivatetopic"); }
  | "^deactivateTopicProposal" { emit(state, Name::DeactivateTopicProposal, "deactivatetopicproposal"); }
  | "^switchFocus"        { emit(state, Name::SwitchFocus, "switchfocus"); }
  | "^clearConcept"       { emit(state, Name::ClearConcept, "clearconcept"); }
  | "^size"               { emit(state, Name::Size, "size"); }
  | "^applicationInfo"    { emit(state, Name::AppInfo, "appinfo"); }
  | "^triggerApplication" { emit(state, Name::TriggerApplication, "triggerapplication"); }
  | "^context"            { emit(state, Name::Context, "context"); }
  ;
/* Commands whose arguments mix items, quotes and separating commas. */
list_keyword
  : "^gotoTagList"        { emit(state, Name::GotoTagList, "gotoTagList"); }
  | "^enumerate"          { emit(state, Name::Enumerate, "enumerate"); }
  | "^startSound"         { emit(state, Name::AnimatedSpeech, "^startSound"); }
  | "^runSound"           { emit(state, Name::AnimatedSpeech, "^runSound"); }
  | '^' WORD              { emit(state, Name::UsedFunction, $2); }
  ;
/* Animated-speech commands: the keyword itself, caret included, is the value. */
speech_keyword
  : "^start"              { emit(state, Name::AnimatedSpeech, "^start"); }
  | "^stop"               { emit(state, Name::AnimatedSpeech, "^stop"); }
  | "^wait"               { emit(state, Name::AnimatedSpeech, "^wait"); }
  | "^mode"               { emit(state, Name::AnimatedSpeech, "^mode"); }
  | "^run"                { emit(state, Name::AnimatedSpeech, "^run"); }
  | "^runTag"             { emit(state, Name::AnimatedSpeech, "^runTag"); }
  | "^startTag"           { emit(state, Name::AnimatedSpeech, "^startTag"); }
  | "^stopTag"            { emit(state, Name::AnimatedSpeech, "^stopTag"); }
  | "^waitTag"            { emit(state, Name::AnimatedSpeech, "^waitTag"); }
  | "^stopSound"          { emit(state, Name::AnimatedSpeech, "^stopSound"); }
  | "^waitSound"          { emit(state, Name::AnimatedSpeech, "^waitSound"); }
  | "^inputMode2"         { emit(state, Name::AnimatedSpeech, "^inputMode2"); }
  ;
/* A plain word, then a value. */
pair_keyword
  : "^topicTag"           { emit(state, Name::TopicTag, "topictag"); }
  | "^topicTagReactivate" { emit(state, Name::TopicTagReactivate, "topictagreactivate"); }
  | "^addToConcept"       { emit(state, Name::AddToConcept, "addtoconcept"); }
  | "^removeFromConcept"  { emit(state, Name::RemoveFromConcept, "removefromconcept"); }
  | "^isInConcept"        { emit(state, Name::IsInConcept, "isinconcept"); }
  ;
triple_keyword
  : "^addword"            { emit(state, Name::AddWord, "addword"); }
  | "^replace"            { emit(state, Name::Replace, "replace"); }
  | "^sayTime"            { emit(state, Name::SayTime, "sayTime"); }
  ;
knowledge_keyword
  : "^addKnowledge"       { emit(state, Name::AddKnowledge, "addKnowledge"); }
  | "^updateKnowledge"    { emit(state, Name::UpdateKnowledge, "updateKnowledge"); }
  | "^queryKnowledge"     { emit(state, Name::QueryKnowledge, "queryKnowledge"); }
  | "^containsKnowledge"  { emit(state, Name::ContainsKnowledge, "containsKnowledge"); }
  | "^removeKnowledge"    { emit(state, Name::RemoveKnowledge, "removeKnowledge"); }
  | "^requiredInfos"      { emit(state, Name::RequiredInfos, "requiredInfos"); }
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
