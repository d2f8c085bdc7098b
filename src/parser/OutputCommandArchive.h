// The model file's record of an output item: type, parameters, the two spare texts, then the
// children as shared pointers, so a child held by several groups is written once and shared again.
#pragma once

#include "parser/OutputCommand.h"
#include "value/QtArchive.h"

#include <boost/serialization/export.hpp>

namespace RZ {
namespace Dialog {

template <class Archive>
void serialize(Archive& ar, OutputCommand& command, const unsigned int) {
  ar & command.type;
  ar & command.parameters;
  ar & command.reserved1;
  ar & command.reserved2;
  ar & command.children;
}

}  // namespace Dialog
}  // namespace RZ

BOOST_CLASS_EXPORT_KEY2(RZ::Dialog::OutputCommand, "RZ::Dialog::OutputCommand")
