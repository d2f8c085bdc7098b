/*
 * Checks the parser's plain records: Instruction positions and values, Error keeping its first
 * message, and OutputCommand groups. A group holds its children through shared pointers, so copies
 * of a group point at the same child objects. An archive round trip keeps that sharing and
 * replaces whatever the target held before.
 */
#include "parser/Error.h"
#include "parser/Instruction.h"
#include "parser/OutputCommandArchive.h"
#include "support/ArchiveRoundTrip.h"

#include <gtest/gtest.h>

namespace {

using RZ::Dialog::Error;
using RZ::Dialog::Instruction;
using RZ::Dialog::ItemType;
using RZ::Dialog::itemTypeFromCode;
using RZ::Dialog::OutputCommand;

// A default instruction has -1 for line and column. The single-text constructor stores a one-item
// value list, and the list constructor keeps the order of its values.
TEST(Instruction, DefaultHasNoPositionAndValuesAreKept) {
  const Instruction none;
  EXPECT_EQ(none.getColumn(), -1);
  EXPECT_EQ(none.getLine(), -1);
  const Instruction word("word", "hello", 74, 4);
  EXPECT_EQ(word.getName(), "word");
  EXPECT_EQ(word.getValue(0), "hello");
  EXPECT_EQ(word.getValues().size(), 1);
  const Instruction function("definedFunction", QStringList{"greet", "who"}, -1, -1);
  EXPECT_EQ(function.getValue(1), "who");
}

// setMessage changes only the current message. getInitialMessage still gives the text passed to
// the constructor.
TEST(Error, SetMessageKeepsTheInitialMessage) {
  Error error("File x incorrect", "x", 105, -1);
  EXPECT_EQ(error.getInitialMessage(), "File x incorrect");
  error.setMessage("changed");
  EXPECT_EQ(error.getMessage(), "changed");
  EXPECT_EQ(error.getInitialMessage(), "File x incorrect");
  EXPECT_EQ(error.getToken(), "x");
}

// The group copies a and b when it is built, so reassigning a afterwards leaves child 0 at
// "hello". A group has type code 79 and no parameters. Copying a group copies the child pointers,
// not the children.
TEST(OutputCommand, GroupCopiesItsMembersAndCopiesShareChildren) {
  OutputCommand a(ItemType::Text, "hello");
  const OutputCommand b(ItemType::Text, QStringList{"x", "y"});
  const OutputCommand group(QList<OutputCommand>{a, b});
  a = OutputCommand(itemTypeFromCode(2), "changed");
  EXPECT_EQ(toCode(group.getType()), 79);
  EXPECT_TRUE(group.getParameters().isEmpty());
  ASSERT_EQ(group.getChildren().size(), 2);
  EXPECT_EQ(group.getChildren()[0].getParameter(0), "hello");
  const OutputCommand copy(group);
  EXPECT_EQ(copy.getSharedChildren()[0].get(), group.getSharedChildren()[0].get());
}

// Before the round trip, loaded holds a Concept with "old". Afterwards it is a group of two, and
// both of its sub-groups reach one single child object, as in outer.
TEST(OutputCommand, ArchiveStoresAChildHeldTwiceOnceAndSharesItAgain) {
  // Both copies of `group` inside `outer` share group's one child.
  const OutputCommand group(QList<OutputCommand>{OutputCommand(ItemType::Text, "w")});
  const OutputCommand outer(QList<OutputCommand>{group, group});
  ASSERT_EQ(outer.getSharedChildren()[0]->getSharedChildren()[0].get(),
            outer.getSharedChildren()[1]->getSharedChildren()[0].get());
  OutputCommand loaded(ItemType::Concept, "old");
  rztest::roundTrip(outer, loaded);
  EXPECT_EQ(toCode(loaded.getType()), 79);
  ASSERT_EQ(loaded.getSharedChildren().size(), 2);
  const auto& first = loaded.getSharedChildren()[0]->getSharedChildren();
  const auto& second = loaded.getSharedChildren()[1]->getSharedChildren();
  ASSERT_EQ(first.size(), 1);
  ASSERT_EQ(second.size(), 1);
  EXPECT_EQ(first[0].get(), second[0].get());
  EXPECT_EQ(first[0]->getParameter(0), "w");
}

// Loading into a list of two replaces it with the one saved item, instead of overwriting entries
// in place or appending.
TEST(OutputCommand, LoadingAListReplacesItsContents) {
  const QList<boost::shared_ptr<OutputCommand>> saved{boost::shared_ptr<OutputCommand>(new OutputCommand(ItemType::Text, "a"))};
  QList<boost::shared_ptr<OutputCommand>> loaded{boost::shared_ptr<OutputCommand>(new OutputCommand()),
                                                 boost::shared_ptr<OutputCommand>(new OutputCommand())};
  rztest::roundTrip(saved, loaded);
  ASSERT_EQ(loaded.size(), 1);
  EXPECT_EQ(loaded[0]->getParameter(0), "a");
}

// The first parameter holds a NUL and comes back cut at it, as "ab". The kana text comes back
// whole. reserved1 is kept, and the unset reserved2 loads as empty.
TEST(OutputCommand, ArchiveRoundTripOfTextsAndReservedFields) {
  OutputCommand command(itemTypeFromCode(5), QStringList{QString("ab") + QChar(0) + "cd", QString::fromUtf8("ひらがな")});
  command.setReserved1("greetings");
  OutputCommand loaded(ItemType::Exit, "old");
  rztest::roundTrip(command, loaded);
  EXPECT_EQ(toCode(loaded.getType()), 5);
  EXPECT_EQ(loaded.getParameters(), (QStringList{"ab", QString::fromUtf8("ひらがな")}));
  EXPECT_EQ(loaded.getReserved1(), "greetings");
  EXPECT_EQ(loaded.getReserved2(), "");
}

}  // namespace
