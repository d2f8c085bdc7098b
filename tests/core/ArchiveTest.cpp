// Small object graphs of the model core through the model file's archives: shared elements stay
// shared, elements come back as their own classes with their fields, and what the file leaves out
// (a marker's fragment, a dynamic concept's automata, a rule's focus, an answer's progress) is
// left out.
#include "core/automata/AutomataArchive.h"
#include "core/automata/DfaBuilder.h"
#include "core/automata/DfaDisplayer.h"
#include "core/automata/NfaBuilder.h"
#include "core/automata/OwnedNfa.h"
#include "core/elements/DlgConcept.h"
#include "core/elements/DlgExact.h"
#include "core/elements/DlgOpen.h"
#include "core/elements/DlgProperty.h"
#include "core/elements/DlgWord.h"
#include "core/elements/ElementsArchive.h"
#include "core/rules/RulesArchive.h"
#include "value/ModelArchive.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <sstream>

namespace {

using namespace RZ::Dialog;

/// The archive bytes of `value`.
template <class T>
std::string save(T& value) {
  // The archive lives in its own scope, so it finishes writing in its destructor before the
  // stream's text is taken.
  std::ostringstream out;
  {
    ModelOArchive archive(out);
    archive & value;
  }
  return out.str();
}

template <class T>
void load(const std::string& bytes, T& value) {
  std::istringstream in(bytes);
  // Any pointer in `value` is set to an object the archive creates, and the caller then owns it.
  ModelIArchive archive(in);
  archive & value;
}

/// Deletes each element once.
void deleteElements(const std::set<DlgElement*>& elements) {
  // A set deletes an element that several containers share only once.
  for (DlgElement* element : elements) delete element;
}

/// The elements on the input pattern's paths of a rule.
std::set<DlgElement*> inputElements(ModelRule& rule) {
  QList<QList<DlgElement*>> paths;
  rule.getInputPaths(paths);
  std::set<DlgElement*> found;
  // An element that lies on more than one path is collected once.
  for (const auto& path : paths) found.insert(path.begin(), path.end());
  return found;
}

/// The elements labelling the links out of the DFA's root.
std::set<DlgElement*> rootLabels(const DFA& automaton) {
  std::set<DlgElement*> labels;
  for (const DfaLink& link : automaton.getRoot()->getLinks()) labels.insert(link.getElement());
  return labels;
}

ModelRule* makeRule(int id, DlgElement* word, DlgElement* other) {
  auto* rule = new ModelRule(id, "greetings", "enu", 1, id + 1, RuleType::Trigger, 0, ModelKind::Standard);
  NfaBuilder builder;
  // The rule accepts `word` alone or `word` followed by `other`, so both rules built here hold the
  // same `word` object.
  rule->setNfa(builder.build(id, {{word}, {word, other}}));
  return rule;
}

TEST(CoreArchive, AnElementUsedByRulesAndEdgesIsOneObjectAfterLoading) {
  DlgWord hello("hello");
  DlgWord there("there");
  DlgWord you("you");
  QList<ModelRule*> rules{makeRule(0, &hello, &there), makeRule(1, &hello, &you)};
  DfaBuilder dfaBuilder;
  // Built from the first rule's NFA only, so its root links are labelled by the shared hello.
  DFA automaton = dfaBuilder.build(rules[0]->getNfa()->getStart());
  // The rules and the automaton go into one archive, so hello is written once and read back as one
  // object that both hold.
  QPair<QList<ModelRule*>, DFA> saved(rules, automaton);
  const std::string bytes = save(saved);

  QPair<QList<ModelRule*>, DFA> loaded;
  load(bytes, loaded);
  ASSERT_EQ(loaded.first.size(), 2);
  const std::set<DlgElement*> first = inputElements(*loaded.first[0]);
  const std::set<DlgElement*> second = inputElements(*loaded.first[1]);
  std::set<DlgElement*> all = first;
  all.insert(second.begin(), second.end());
  // Three distinct objects: hello (shared by both rules), there and you.
  ASSERT_EQ(all.size(), 3u);  // hello shared, there and you
  std::set<DlgElement*> common;
  std::set_intersection(first.begin(), first.end(), second.begin(), second.end(),
                        std::inserter(common, common.begin()));
  ASSERT_EQ(common.size(), 1u);
  DlgElement* sharedHello = *common.begin();
  EXPECT_EQ(sharedHello->getText(), "hello");
  // The automaton's root label is the very same loaded hello, not a copy of it.
  EXPECT_EQ(rootLabels(loaded.second), std::set<DlgElement*>{sharedHello});
  EXPECT_EQ(loaded.second.display(), automaton.display());

  loaded.second.destroy();
  automaton.destroy();
  qDeleteAll(loaded.first);
  qDeleteAll(rules);
  // Rules and automata are freed first; the elements they point at are deleted on their own
  // afterwards.
  deleteElements(all);
}

TEST(CoreArchive, ElementsLoadAsTheirOwnClassesWithTheirFields) {
  auto* number = new DlgNumber("42");
  // A count of two, which differs from a new element's count, shows that the frequency was read
  // back.
  number->incrementFrequency();
  number->incrementFrequency();
  number->setPhonetic("FRT");
  auto* tag = new DlgTag("greeting");
  // The mode chosen is the one that is not the default, so a load that fell back to the default
  // would fail the check.
  auto* property = new DlgProperty(DlgProperty::getDefaultProperty() == PropertyMode::Random ? PropertyMode::First : PropertyMode::Random);
  // The number is listed twice; the check that loaded[3] equals loaded[0] shows that the second
  // entry is read as a reference to the first object.
  QList<DlgElement*> saved{number, tag, property, number};
  const std::string bytes = save(saved);
  // A polymorphic element is written with its qualified class name.
  EXPECT_NE(bytes.find("RZ::Dialog::DlgNumber"), std::string::npos);

  QList<DlgElement*> loaded;
  load(bytes, loaded);
  ASSERT_EQ(loaded.size(), 4);
  auto* loadedNumber = dynamic_cast<DlgNumber*>(loaded[0]);
  ASSERT_NE(loadedNumber, nullptr);
  EXPECT_EQ(loadedNumber->getText(), "42");
  EXPECT_EQ(loadedNumber->getFrequency(), number->getFrequency());
  EXPECT_EQ(loadedNumber->getPhonetic(), "FRT");
  EXPECT_EQ(loaded[3], loaded[0]);
  ASSERT_NE(dynamic_cast<DlgTag*>(loaded[1]), nullptr);
  EXPECT_EQ(loaded[1]->getText(), "greeting");
  ASSERT_NE(dynamic_cast<DlgProperty*>(loaded[2]), nullptr);
  EXPECT_EQ(loaded[2]->getText(), property->getText());

  // The number appears twice in each list, but the set deletes it once.
  deleteElements({loaded.begin(), loaded.end()});
  deleteElements({saved.begin(), saved.end()});
}

TEST(CoreArchive, MarkerKeepsTagAndRepeatButNoFragment) {
  // Made repeated, with tag 3, so that both fields can be checked after loading.
  Marker marker(true);
  marker.setTag(3);
  NFA* saved = &marker;
  NFA* loaded = nullptr;
  // Read through an NFA pointer, so the archive must create a Marker from the class it recorded.
  load(save(saved), loaded);
  std::unique_ptr<NFA> owner(loaded);
  ASSERT_NE(dynamic_cast<Marker*>(loaded), nullptr);
  EXPECT_EQ(loaded->getTag(), 3);
  EXPECT_TRUE(loaded->isRepeated());
  // The fragment is not saved, so the loaded marker has no start node and no open ends.
  EXPECT_EQ(loaded->getStart(), nullptr);
  EXPECT_TRUE(loaded->getOpenEnds().isEmpty());
}

TEST(CoreArchive, DynamicConceptLosesItsAutomataWhileAConceptKeepsThem) {
  DlgWord word("tea");
  NfaBuilder nfaBuilder;
  DfaBuilder dfaBuilder;
  const struct {
    DlgConcept* concept;
    bool keepsAutomata;
  } cases[] = {{new DlgConcept("drinks"), true}, {new DlgDynamic("orders"), false}};
  for (const auto& c : cases) {
    NFA* nfa = nfaBuilder.build(5, {{&word}});
    // Both concepts get the same rule id and automata, so any difference after loading comes from
    // their class.
    c.concept->setRuleId(5);
    c.concept->setNfa(nfa);
    c.concept->setDfa(dfaBuilder.build(nfa->getStart()));
    DlgElement* saved = c.concept;
    DlgElement* loaded = nullptr;
    load(save(saved), loaded);
    auto* concept = dynamic_cast<DlgConcept*>(loaded);
    ASSERT_NE(concept, nullptr);
    EXPECT_EQ(dynamic_cast<DlgDynamic*>(loaded) != nullptr, !c.keepsAutomata);
    EXPECT_EQ(concept->getText(), c.concept->getText());
    EXPECT_EQ(concept->getRuleId(), 5);
    EXPECT_EQ(concept->getNfa() != nullptr, c.keepsAutomata);
    EXPECT_EQ(concept->getDfa().getRoot() != nullptr, c.keepsAutomata);
    std::set<DlgElement*> words;
    if (c.keepsAutomata) {
      // The loaded DFA's root labels are the loaded copies of "tea", and they are deleted with the
      // rest.
      words = rootLabels(concept->getDfa());
      concept->getNfa()->destroy();
      delete concept->getNfa();
    }
    delete concept;
    deleteElements(words);
    // The saved concept and the NFA built for it are freed apart from the loaded copies.
    delete c.concept;
    nfa->destroy();
    delete nfa;
  }
}

TEST(CoreArchive, RuleLoadsWithoutFocusAndWithItsOtherFields) {
  DlgWord hello("hello");
  ModelRule rule(7, "greetings", "enu", 4, 12, RuleType::Proposal, 0, ModelKind::Standard);
  rule.setApp("app");
  rule.setNfa(NfaBuilder().build(7, {{&hello}}));
  rule.setActive(true);
  const int unfocused = rule.getPriority();
  rule.setFocus(true);
  // Focus must change the priority, or the check after loading would prove nothing.
  ASSERT_NE(rule.getPriority(), unfocused);

  Rule* saved = &rule;
  Rule* loaded = nullptr;
  load(save(saved), loaded);
  ASSERT_NE(dynamic_cast<ModelRule*>(loaded), nullptr);
  // The focus is not saved, so the loaded rule has the priority it had without focus.
  EXPECT_EQ(loaded->getPriority(), unfocused);
  EXPECT_EQ(loaded->getId(), 7);
  EXPECT_EQ(loaded->getTopic(), "greetings");
  EXPECT_EQ(loaded->getLanguage(), "enu");
  EXPECT_EQ(loaded->getColumn(), 4);
  EXPECT_EQ(loaded->getLine(), 12);
  EXPECT_EQ(loaded->getType(), RuleType::Proposal);
  EXPECT_EQ(loaded->getApp(), "app");
  EXPECT_TRUE(loaded->isActive());
  const std::set<DlgElement*> words = inputElements(*static_cast<ModelRule*>(loaded));
  delete loaded;
  deleteElements(words);
}

/// The automaton's text with the capture numbers of its edges and the rules ending at its nodes.
std::string describe(const DFA& automaton) {
  // The displayer is built with true, and the visit is breadth first, so equal texts mean the same
  // shape, captures and terminals.
  DfaDisplayer displayer(true);
  automaton.visitBreadthFirst(displayer);
  return displayer.getText().toStdString();
}

TEST(CoreArchive, DfaKeepsLinksVariablesAndTerminals) {
  DlgWord hello("hello");
  DlgWord there("there");
  NfaBuilder nfaBuilder;
  nfaBuilder.init(3);
  nfaBuilder.openGroup(false);
  nfaBuilder.addElement(&hello, false);
  nfaBuilder.addElement(&there, true);
  nfaBuilder.closeSequence();
  NFA* nfa = nfaBuilder.getResult();
  DfaBuilder dfaBuilder;
  DFA saved = dfaBuilder.build(nfa->getStart());
  DFA loaded;
  load(save(saved), loaded);
  const std::string text = describe(saved);
  EXPECT_NE(text.find("there"), std::string::npos) << text;
  EXPECT_EQ(describe(loaded), text);
  std::set<DlgElement*> words;
  // A depth-first walk over the loaded automaton collects its link labels. This automaton has no
  // cycle, so the walk ends.
  std::vector<const DfaNode*> pending{loaded.getRoot()};
  while (!pending.empty()) {
    const DfaNode* node = pending.back();
    pending.pop_back();
    for (const DfaLink& link : node->getLinks()) {
      words.insert(link.getElement());
      pending.push_back(link.getTarget());
    }
  }
  // Two labels, hello and there, each read once even if several links share them.
  EXPECT_EQ(words.size(), 2u) << text;
  loaded.destroy();
  saved.destroy();
  nfa->destroy();
  delete nfa;
  deleteElements(words);
}

TEST(CoreArchive, ALinkWithoutATargetIsRefused) {
  // A saved automaton always links to one of its nodes; a damaged file whose link leads outside
  // its node list is refused while it is read, before a walk of the automaton could follow it.
  DlgWord hello("hello");
  auto* leaf = new DfaNode();
  auto* root = new DfaNode();
  root->addLink(&hello, leaf);
  DFA saved(root);
  std::string bytes = save(saved);
  // The file ends with the link's target (its place in the node list) and a reference to the root.
  bytes[bytes.size() - 10] = 2;
  std::istringstream in(bytes);
  ModelIArchive archive(in);
  DFA loaded;
  EXPECT_THROW(archive & loaded, boost::archive::archive_exception);
  archive.abandon();
  saved.destroy();
}

TEST(CoreArchive, ADeterministicCycleIsRefusedButALinkToItselfThatTakesAWordKept) {
  // The walks go round a node's link back to itself only by taking a word at each step, and round
  // no other cycle: a file with one would send them round for ever.
  struct Case {
    const char* what;
    std::unique_ptr<DlgElement> looping;  // the label of the root's link back to itself
    bool cycle;                           // the leaf links back to the root
    bool refused;
  };
  // Each row sets the root's link back to itself and whether the leaf links back to the root. Only
  // a word or an open slot on the self-link is accepted; a cycle through two nodes is refused even
  // with a word on it.
  Case cases[] = {
      {"a word", std::make_unique<DlgWord>("again"), false, false},
      {"an open slot", std::make_unique<DlgOpen>("*"), false, false},
      {"a word, and a cycle through two nodes", std::make_unique<DlgWord>("again"), true, true},
      {"the exact marker", std::make_unique<DlgExact>(), false, true},
      {"a property", std::make_unique<DlgProperty>(PropertyMode::Random), false, true},
      {"a concept", std::make_unique<DlgConcept>("colour"), false, true},
  };
  for (Case& row : cases) {
    SCOPED_TRACE(row.what);
    DlgWord hello("hello");
    auto* leaf = new DfaNode();
    auto* root = new DfaNode();
    root->addLink(&hello, leaf);
    // Added second, so the self-link is link 1 of the loaded root.
    root->addLink(row.looping.get(), root);
    if (row.cycle) leaf->addLink(&hello, root);
    DFA saved(root);
    std::istringstream in(save(saved));
    ModelIArchive archive(in);
    DFA loaded;
    if (row.refused) {
      EXPECT_THROW(archive & loaded, boost::archive::archive_exception);
      archive.abandon();
    } else {
      archive & loaded;
      ASSERT_EQ(loaded.getRoot()->getLinkCount(), 2);
      EXPECT_EQ(loaded.getRoot()->getLink(1).getTarget(), loaded.getRoot());
      // The loaded labels are new objects, and the test deletes them itself.
      delete loaded.getRoot()->getLink(0).getElement();
      delete loaded.getRoot()->getLink(1).getElement();
      loaded.destroy();
    }
    // Frees the saved nodes. The labels belong to the test: hello is on the stack, and the looping
    // element is held by its row.
    saved.destroy();
  }
}

TEST(CoreArchive, ADeterministicLinkWithoutAnElementIsRefused) {
  // Every walk calls through the element of each link it follows.
  auto* leaf = new DfaNode();
  auto* root = new DfaNode();
  // A link with no element, which a walk would call through.
  root->addLink(nullptr, leaf);
  DFA saved(root);
  std::istringstream in(save(saved));
  ModelIArchive archive(in);
  DFA loaded;
  EXPECT_THROW(archive & loaded, boost::archive::archive_exception);
  archive.abandon();
  saved.destroy();
}

TEST(CoreArchive, SplitNodeKeepsItsBranchesInOrderPastEveryGrowth) {
  // Eleven words and the open exit of an optional group: the split's storage grows three times
  // while it is built and is filled from the file's list when read.
  std::vector<std::unique_ptr<DlgWord>> words;
  QList<NFA*> parts;
  for (int i = 0; i < 11; ++i) {
    words.push_back(std::make_unique<DlgWord>(QString("w%1").arg(i)));
    // Every part has rule id 4, like the optional group built from them.
    parts.append(new NFA(words.back().get(), 4));
  }
  NFA* saved = NFA::optional(parts, 4);
  qDeleteAll(parts);
  NFA* loaded = nullptr;
  load(save(saved), loaded);
  ASSERT_NE(loaded, nullptr);
  const NfaNode* split = loaded->getStart();
  // Eleven branches plus the open exit of the optional group, which is the null entry at index 11.
  ASSERT_EQ(split->getNextCount(), 12);
  std::set<DlgElement*> loadedWords;
  for (int i = 0; i < 11; ++i) {
    ASSERT_NE(split->getNextAt(i), nullptr) << i;
    DlgElement* word = split->getNextAt(i)->getElement();
    EXPECT_EQ(word->getText(), QString("w%1").arg(i));
    loadedWords.insert(word);
  }
  EXPECT_EQ(split->getNextAt(11), nullptr);
  QList<NfaNode*> listed;
  for (int i = 0; i < split->getNextCount(); ++i) listed.append(split->getNextAt(i));
  // The whole list and the access by index must agree after the file fills the split's storage.
  EXPECT_EQ(split->getNext(), listed);
  EXPECT_EQ(loaded->toString(false), saved->toString(false));
  // Each automaton's nodes are freed by the deleter; the saved words are freed with the vector
  // that holds them.
  NfaDeleter()(saved);
  NfaDeleter()(loaded);
  deleteElements(loadedWords);
}

TEST(CoreArchive, GrammarLineKeepsItsTextAndAnEmptyOneStaysEmpty) {
  const struct {
    const char* pattern;
    const char* line;
  } cases[] = {{"où est [la gare]", "<r2>:où est [la gare];\n"}, {"", ""}};
  for (const auto& c : cases) {
    ModelRule rule(2, "travel", "frf", 1, 3, RuleType::Trigger, 0, ModelKind::Standard);
    rule.setGrammar(QString::fromUtf8(c.pattern));
    ASSERT_EQ(rule.getGrammar(), QString::fromUtf8(c.line));
    Rule* saved = &rule;
    Rule* loaded = nullptr;
    load(save(saved), loaded);
    EXPECT_EQ(loaded->getGrammar(), QString::fromUtf8(c.line)) << c.pattern;
    delete loaded;
  }
}

TEST(CoreArchive, AnswerInstantiatorStartsOverAfterASave) {
  DlgWord first("first");
  DlgWord second("second");
  ModelRule rule(0, "greetings", "enu", 1, 1, RuleType::Trigger, 0, ModelKind::Standard);
  rule.setOutputNfa(NfaBuilder().build(0, {{&first}, {&second}}));
  // Joins the parameters of every output item of the rule's next answer with blanks.
  auto nextText = [&rule] {
    QList<OutputCommand> items;
    rule.nextOutput(items);
    QStringList texts;
    for (const OutputCommand& item : items) texts += item.getParameters();
    return texts.join(' ');
  };
  const QString before = nextText();
  EXPECT_NE(nextText(), before);  // a second answer differs without a save
  nextText();
  save(rule);
  // With the two answers given in turn, a fourth call would repeat the second; giving the first
  // shows that the save reset the answer's progress.
  EXPECT_EQ(nextText(), before);
}

TEST(CoreArchive, AnAnswerOfOneElementStillToMakeIsReadStillToMake) {
  DlgWord word("tea");
  // An instantiator for one element whose answer automaton is not yet made.
  NfaInstantiator saved(&word);
  NfaInstantiator loaded;
  load(save(saved), loaded);
  // It is still unmade after loading, and the loaded one describes itself as the saved one does.
  EXPECT_EQ(loaded.getMadeNfa(), nullptr);
  EXPECT_EQ(loaded.toString(), saved.toString());
  DlgElement* read = loaded.getNfa()->getStart()->getElement();
  EXPECT_EQ(read->getText(), "tea");
  loaded.destroyNfa();
  saved.destroyNfa();
  // The element read from the file is a new object owned by the test.
  delete read;
}

TEST(CoreArchive, ManagerReachedThroughItsInterfacesFirstLoadsAsOneManager) {
  auto manager = boost::make_shared<RuleManager>();
  auto builder = boost::make_shared<DfaBuilder>(manager);
  ActivationListener* listener = manager.get();
  // The listener comes first, so the manager is first written through a base-class pointer.
  auto saved = qMakePair(qMakePair(listener, builder), manager);
  decltype(saved) loaded;
  load(save(saved), loaded);
  ASSERT_NE(loaded.second, nullptr);
  // Every path to the manager must lead to one loaded object, not to one object per interface.
  EXPECT_EQ(loaded.first.first, static_cast<ActivationListener*>(loaded.second.get()));
  ASSERT_NE(loaded.first.second, nullptr);
}

TEST(CoreArchive, ElementManagerKeepsItsRegistriesAndItsOneMarkers) {
  // Built with no data manager, no rule manager and two empty objects, which is enough for these
  // registries.
  auto manager = boost::make_shared<DlgElementManager>(boost::shared_ptr<DataManager>(),
                                                       boost::shared_ptr<RuleManager>(), ku::AnyObject(),
                                                       ku::AnyObject());
  QList<DlgElement*> used{manager->getWord("hello", "enu"), manager->getPriority(), manager->getExact(),
                          manager->getProperty(PropertyMode::Random)};
  auto saved = qMakePair(used, manager);
  decltype(saved) loaded;
  load(save(saved), loaded);
  DlgElementManager& copy = *loaded.second;
  // The loaded manager's getters return the very objects read in the list, so its registries and
  // single markers are restored rather than rebuilt.
  EXPECT_EQ(copy.getWord("hello", "enu"), loaded.first[0]);
  EXPECT_EQ(copy.getPriority(), loaded.first[1]);
  EXPECT_EQ(copy.getExact(), loaded.first[2]);
  EXPECT_EQ(copy.getProperty(PropertyMode::Random), loaded.first[3]);
  EXPECT_EQ(copy.getElementCount(), manager->getElementCount());
}

/// Type, texts and children of an output item, in one line.
QString itemText(const OutputCommand& item) {
  // The type code, the parameters joined by '|' and the reserved text, followed by each child in
  // parentheses, recursively.
  QStringList parts{QString::number(toCode(item.getType())), item.getParameters().join('|'), item.getReserved1()};
  for (const OutputCommand& child : item.getChildren()) parts << "(" + itemText(child) + ")";
  return parts.join(' ');
}

TEST(CoreArchive, FunctionsKeepTheirArgumentsAndFunctorCallsTheirBody) {
  DlgWord* words[] = {new DlgWord("a"), new DlgWord("b"), new DlgWord("c"), new DlgWord("x")};
  NfaBuilder builder;
  auto* function = new DlgFunction("^start", ItemType::Activate, "greetings");
  function->addArgument(builder.build(0, {{words[0]}}));
  function->addArgument(builder.build(0, {{words[1], words[2]}}));
  DlgFunctor definition("twice", boost::shared_ptr<DataManager>(), {"p"});
  NFA* body = builder.build(0, {{words[3]}});
  definition.setBody(body);
  // A call of the functor whose body yields "x", and whose instantiation must still yield it after
  // loading.
  DlgFunctor* call = definition.createCall();
  call->addArgument(builder.build(0, {{words[0]}}));
  QList<DlgElement*> elements{function, call, words[0], words[1], words[2], words[3]};
  // The body is saved with the elements so that it is written and read together with the call that
  // uses it.
  auto saved = qMakePair(elements, body);
  const std::string bytes = save(saved);

  decltype(saved) loaded;
  load(bytes, loaded);
  ASSERT_EQ(loaded.first.size(), elements.size());
  for (int i = 0; i < 2; ++i) {
    const QString expected = itemText(elements[i]->instantiate());
    EXPECT_NE(expected.indexOf(i == 0 ? "a|b c" : "x"), -1) << expected.toStdString();
    EXPECT_EQ(itemText(loaded.first[i]->instantiate()), expected);
  }
  // Frees the saved and the loaded sets alike: each has its own body and its own elements.
  for (auto* pair : {&saved, &loaded}) {
    pair->second->destroy();
    delete pair->second;
    qDeleteAll(pair->first);
  }
}

}  // namespace
