// The names of the instructions: the grammar emits them, the parse pipeline closes each file with
// "endTopic", and the model's executor binds them to handlers. Both sides use these constants, so a
// name is spelled once. Beside them stand the names the executor deliberately ignores and the
// names it binds although the parser never produces them. Matching is exact and case-sensitive:
// the topic option "rand" is not the command "RAND".
#pragma once

namespace RZ {
namespace Dialog {
namespace InstructionName {

// Topic header, options, language, model, frequency, overload and include lines.
inline constexpr char NewTopic[] = "newTopic";
// The only upper-case name among the header lines around it; since matching is exact and
// case-sensitive, both the grammar and the executor must keep this spelling.
inline constexpr char Language[] = "LANGUAGE";
// Redirection, model and the five date parts from year to minute all stand in IgnoredByExecutor:
// the parser emits them and the executor binds them to no handler.
inline constexpr char Redirection[] = "redirection";
inline constexpr char Model[] = "model";
inline constexpr char Year[] = "year";
inline constexpr char Month[] = "month";
inline constexpr char Day[] = "day";
inline constexpr char Hour[] = "hour";
inline constexpr char Minute[] = "minute";
// DialogParserPrivate::overload picks out instructions by this exact name and compares each one's
// first value with the topic, the first value of the first instruction; the executor ignores the
// name.
inline constexpr char Overload[] = "OVERLOAD";
// The parser looks up each instruction with this name by its first value, the file name, in the
// search folders; when no folder holds the file it records a "File <name> incorrect" error.
inline constexpr char Include[] = "INCLUDE";
// Every option from here to RepeatOption, together with SmalltalkOption, NoPickOption and
// NoStackOption, is in IgnoredByExecutor.
inline constexpr char NoStayOption[] = "nostay";
inline constexpr char PushOption[] = "push";
inline constexpr char NoPushOption[] = "noPush";
inline constexpr char ResetOnFocusOption[] = "resetOnFocus";
inline constexpr char ExclusiveOption[] = "exclusive";
inline constexpr char NoRecoOption[] = "noreco";
// The only upper-case option name; like the other options it reaches no handler.
inline constexpr char NoLeaveOption[] = "NOLEAVE";
// It differs from the command Rand ("RAND") only in case; the option is ignored by the executor
// while the command is not on that list.
inline constexpr char RandOption[] = "rand";
// It differs from the command Repeat ("REPEAT") only in case; of the two, only the option is on
// the ignored list.
inline constexpr char RepeatOption[] = "repeat";
// Fallback, Tools and Interruption are header names that, unlike the options around them, are not
// on the ignored list.
inline constexpr char Fallback[] = "fallback";
inline constexpr char Tools[] = "TOOLS";
inline constexpr char Interruption[] = "INTERRUPTION";
inline constexpr char SmalltalkOption[] = "smalltalk";
// The lower-case option "nopick" and the command NoPick ("NOPICK") are separate names under exact
// matching.
inline constexpr char NoPickOption[] = "nopick";
// "nostack" is what the parser emits; the upper-case "NOSTACK" bound by the executor is never
// produced.
inline constexpr char NoStackOption[] = "nostack";
inline constexpr char Preprocess[] = "preprocess";
// "preprocessreplace" starts with "preprocess", but matching compares whole names, so the two
// never collide.
inline constexpr char PreprocessReplace[] = "preprocessreplace";
inline constexpr char Postprocess[] = "postprocess";

// Statements and rule headers.
inline constexpr char Garbage[] = "GARBAGE";
inline constexpr char Recover[] = "RECOVER";
// "CONCEPTDYNAMIC" starts with "CONCEPT"; exact matching keeps the two apart.
inline constexpr char ConceptDynamic[] = "CONCEPTDYNAMIC";
inline constexpr char Concept[] = "CONCEPT";
inline constexpr char Answer[] = "ANSWER";
inline constexpr char Description[] = "DESCRIPTION";
// "proposal" and "PROPOSAL" differ only in case; the lower-case one is on the ignored list, the
// upper-case one is not.
inline constexpr char ProposalStart[] = "proposal";
inline constexpr char Proposal[] = "PROPOSAL";
inline constexpr char Trigger[] = "TRIGGER";
inline constexpr char RootDialog[] = "ROOTDIALOG";
// A "su:" rule arrives under this name; the similar PRIORITYTRIGGER is bound by the executor but
// never produced.
inline constexpr char SuperTrigger[] = "SUPERTRIGGER";
inline constexpr char Skin[] = "SKIN";
inline constexpr char Learning[] = "LEARNING";
inline constexpr char SubDialog[] = "SUBDIALOG";
inline constexpr char Case[] = "CASE";
inline constexpr char Timeout[] = "TIMEOUT";
inline constexpr char ErrorCase[] = "ERROR";

// Pattern and answer elements.
inline constexpr char Word[] = "word";
// Ignored by the executor, while the plain "word" is not.
inline constexpr char WordNegation[] = "wordnegation";
// Three begin/end pairs follow (or, optional, quote); each begin name has its own end name.
inline constexpr char OrBegin[] = "RULEORBEGIN";
inline constexpr char OrEnd[] = "RULEOREND";
inline constexpr char OptionalBegin[] = "RULEOPTIONALBEGIN";
inline constexpr char OptionalEnd[] = "RULEOPTIONALEND";
inline constexpr char QuoteBegin[] = "RULEQUOTEBEGIN";
inline constexpr char QuoteEnd[] = "RULEQUOTEEND";
inline constexpr char WordConcept[] = "wordConcept";
inline constexpr char Store[] = "STORE";
inline constexpr char Wildcard[] = "WILDCARD";
// Ignored by the executor, while "WILDCARD" is not.
inline constexpr char OptionalWildcard[] = "OPTIONALWILDCARD";
inline constexpr char In[] = "IN";
inline constexpr char Out[] = "OUT";
inline constexpr char Event[] = "event";
inline constexpr char Id[] = "ID";
inline constexpr char AnimatedSpeech[] = "animatedspeech";
inline constexpr char Variable[] = "variable";
inline constexpr char Preference[] = "preference";
// The assignment names come plain, with a "pref" suffix and with a "flag" prefix; all three are
// produced and none is ignored.
inline constexpr char Affectation[] = "affectation";
inline constexpr char AffectationPref[] = "affectationpref";
inline constexpr char FlagAffectation[] = "flagaffectation";
// Eight condition names: "condition", optionally followed by "pref", then optionally "dif", "inf"
// or "sup"; plus "flagcondition"; none is on the ignored list.
inline constexpr char Condition[] = "condition";
inline constexpr char ConditionPref[] = "conditionpref";
inline constexpr char ConditionDif[] = "conditiondif";
inline constexpr char ConditionPrefDif[] = "conditionprefdif";
inline constexpr char ConditionInf[] = "conditioninf";
inline constexpr char ConditionPrefInf[] = "conditionprefinf";
inline constexpr char ConditionSup[] = "conditionsup";
inline constexpr char ConditionPrefSup[] = "conditionprefsup";
inline constexpr char FlagCondition[] = "flagcondition";
// "exist" and "notexist" are separate whole names, not a prefix match.
inline constexpr char Exist[] = "exist";
inline constexpr char NotExist[] = "notexist";
inline constexpr char Clear[] = "clear";

// Commands and their arguments.
inline constexpr char ParameterBegin[] = "PARAMETERBEGIN";
// The parameter markers: a begin, separators between arguments, and an end.
inline constexpr char Separator[] = "SEPARATOR";
inline constexpr char ParameterEnd[] = "PARAMETEREND";
inline constexpr char UsedFunction[] = "usedFunction";
inline constexpr char PCall[] = "pCall";
inline constexpr char SCall[] = "sCall";
inline constexpr char Call[] = "call";
inline constexpr char TopicTag[] = "topictag";
inline constexpr char TopicTagReactivate[] = "topictagreactivate";
inline constexpr char AddToConcept[] = "addtoconcept";
inline constexpr char RemoveFromConcept[] = "removefromconcept";
inline constexpr char IsInConcept[] = "isinconcept";
inline constexpr char AddWord[] = "addword";
inline constexpr char Replace[] = "replace";
// Mixed case is part of the name: "saytime" would not match.
inline constexpr char SayTime[] = "sayTime";
inline constexpr char Link[] = "link";
inline constexpr char GotoTagList[] = "gotoTagList";
inline constexpr char Enumerate[] = "enumerate";
inline constexpr char TranslationTo[] = "TRANSLATIONTO";
inline constexpr char TranslationFrom[] = "TRANSLATIONFROM";
// The identifier and its value differ: the name matched is "MKGENERATE".
inline constexpr char Generate[] = "MKGENERATE";
inline constexpr char GotoProposal[] = "gotoProposal";
inline constexpr char GotoReactivate[] = "gotoReactivate";
inline constexpr char GotoRandom[] = "gotoRandom";
// The value is spelled "gotopic"; it is the value, not the identifier, that is matched, so it must
// stay as written.
inline constexpr char GotoTopic[] = "gotopic";
inline constexpr char Play[] = "PLAY";
inline constexpr char Deactivate[] = "DEACTIVATE";
inline constexpr char Activate[] = "ACTIVATE";
inline constexpr char Interpret[] = "INTERPRET";
inline constexpr char Wiki[] = "WIKI";
inline constexpr char NoPick[] = "NOPICK";
inline constexpr char Pick[] = "PICK";
inline constexpr char RunBehavior[] = "runbehavior";
inline constexpr char Background[] = "background";
inline constexpr char DeactivateTopic[] = "deactivatetopic";
inline constexpr char DeactivateTopicProposal[] = "deactivatetopicproposal";
inline constexpr char SwitchFocus[] = "switchfocus";
inline constexpr char ClearConcept[] = "clearconcept";
inline constexpr char Size[] = "size";
// The only command name in this group on the ignored list.
inline constexpr char AppInfo[] = "appinfo";
inline constexpr char TriggerApplication[] = "triggerapplication";
inline constexpr char Context[] = "context";
inline constexpr char GetSameProposal[] = "GETSAMEPROPOSAL";
inline constexpr char GetPreviousProposal[] = "GETPREVIOUSPROPOSAL";
inline constexpr char GetProposal[] = "GETPROPOSAL";
inline constexpr char Keep[] = "KEEP";
inline constexpr char StopPush[] = "STOPPUSH";
inline constexpr char StartPush[] = "STARTPUSH";
inline constexpr char TopicRandom[] = "TOPICRANDOM";
inline constexpr char Exit[] = "EXIT";
// Rand and Repeat here are the upper-case commands; their lower-case option forms stand in the
// header group.
inline constexpr char First[] = "FIRST";
inline constexpr char Rand[] = "RAND";
inline constexpr char Repeat[] = "REPEAT";
inline constexpr char LessPriority[] = "LESSPRIORITY";
inline constexpr char Exact[] = "EXACT";
inline constexpr char Empty[] = "EMPTY";
// A lower-case name among mostly upper-case commands; exact matching requires "break".
inline constexpr char Break[] = "break";
// The knowledge and user-info names that follow are all camelCase, and all of them are produced
// and bound.
inline constexpr char LearnBehavior[] = "learnBehavior";
inline constexpr char AddKnowledge[] = "addKnowledge";
inline constexpr char UpdateKnowledge[] = "updateKnowledge";
inline constexpr char QueryKnowledge[] = "queryKnowledge";
inline constexpr char ContainsKnowledge[] = "containsKnowledge";
inline constexpr char RemoveKnowledge[] = "removeKnowledge";
inline constexpr char RequiredInfos[] = "requiredInfos";
inline constexpr char GetUserInfo[] = "getUserInfo";
inline constexpr char SetUserInfo[] = "setUserInfo";
inline constexpr char HasUserInfo[] = "hasUserInfo";
inline constexpr char RemoveUserInfo[] = "removeUserInfo";

// Embedded blocks and definitions.
inline constexpr char Script[] = "SCRIPT";
inline constexpr char Html[] = "HTML";
inline constexpr char Tts[] = "tts";
inline constexpr char Pronunciation[] = "pronunciation";
// Predicate and inferenceRules are on the ignored list; definedFunction and sparql, beside them,
// are not.
inline constexpr char Predicate[] = "predicate";
inline constexpr char DefinedFunction[] = "definedFunction";
inline constexpr char InferenceRules[] = "inferenceRules";
inline constexpr char Sparql[] = "sparql";

// Added by the parse pipeline after every file.
inline constexpr char EndTopic[] = "endTopic";

// Bound by the executor, never produced by the parser.
inline constexpr char PriorityTrigger[] = "PRIORITYTRIGGER";
// Produced lists every constant here except this one and PriorityTrigger, so adding a new name
// means adding it to exactly one of Produced and NeverProduced.
inline constexpr char NoStack[] = "NOSTACK";

/// Every name the parser produces: the grammar's, then "endTopic".
inline constexpr const char* Produced[] = {
    NewTopic, Language, Redirection, Model, Year, Month, Day, Hour, Minute, Overload, Include,
    NoStayOption, PushOption, NoPushOption, ResetOnFocusOption, ExclusiveOption, NoRecoOption,
    NoLeaveOption, RandOption, RepeatOption, Fallback, Tools, Interruption, SmalltalkOption,
    NoPickOption, NoStackOption, Preprocess, PreprocessReplace, Postprocess, Garbage, Recover,
    ConceptDynamic, Concept, Answer, Description, ProposalStart, Proposal, Trigger, RootDialog,
    SuperTrigger, Skin, Learning, SubDialog, Case, Timeout, ErrorCase, Word, WordNegation, OrBegin,
    OrEnd, OptionalBegin, OptionalEnd, QuoteBegin, QuoteEnd, WordConcept, Store, Wildcard,
    OptionalWildcard, In, Out, Event, Id, AnimatedSpeech, Variable, Preference, Affectation,
    AffectationPref, FlagAffectation, Condition, ConditionPref, ConditionDif, ConditionPrefDif,
    ConditionInf, ConditionPrefInf, ConditionSup, ConditionPrefSup, FlagCondition, Exist, NotExist,
    Clear, ParameterBegin, Separator, ParameterEnd, UsedFunction, PCall, SCall, Call, TopicTag,
    TopicTagReactivate, AddToConcept, RemoveFromConcept, IsInConcept, AddWord, Replace, SayTime,
    Link, GotoTagList, Enumerate, TranslationTo, TranslationFrom, Generate, GotoProposal,
    GotoReactivate, GotoRandom, GotoTopic, Play, Deactivate, Activate, Interpret, Wiki, NoPick,
    Pick, RunBehavior, Background, DeactivateTopic, DeactivateTopicProposal, SwitchFocus,
    ClearConcept, Size, AppInfo, TriggerApplication, Context, GetSameProposal, GetPreviousProposal,
    GetProposal, Keep, StopPush, StartPush, TopicRandom, Exit, First, Rand, Repeat, LessPriority,
    Exact, Empty, Break, LearnBehavior, AddKnowledge, UpdateKnowledge, QueryKnowledge,
    ContainsKnowledge, RemoveKnowledge, RequiredInfos, GetUserInfo, SetUserInfo, HasUserInfo,
    RemoveUserInfo, Script, Html, Tts, Pronunciation, Predicate, DefinedFunction, InferenceRules,
    Sparql, EndTopic,
};

/// Produced names the executor binds to no handler: the parser resolves includes and overloads
/// itself, and these options, header parts and markers build nothing.
inline constexpr const char* IgnoredByExecutor[] = {
    Include, Overload, NoStayOption, PushOption, NoPushOption, ResetOnFocusOption, ExclusiveOption,
    NoRecoOption, NoLeaveOption, RandOption, RepeatOption, SmalltalkOption, NoPickOption,
    NoStackOption, Model, Redirection, Year, Month, Day, Hour, Minute, ProposalStart, WordNegation,
    OptionalWildcard, AppInfo, Predicate, InferenceRules,
};

/// Names the executor binds that the parser never produces (a "su:" rule arrives as
/// "SUPERTRIGGER"; the script function "^noStack" arrives as "nostack").
inline constexpr const char* NeverProduced[] = {
    PriorityTrigger, NoStack,
};

}  // namespace InstructionName
}  // namespace Dialog
}  // namespace RZ
