// The two archives of the model file. ModelOArchive is the archive library's binary output archive
// as it is. ModelIArchive reads the same bytes and trusts none of them: a model file is meant to be
// written by this program, but a truncated or damaged one must end in an error, never in a crash
// or a huge allocation.
//
// What ModelIArchive checks, all before the library acts on the value:
// - every bool is a byte 0 or 1;
// - every string length and every collection count (the library's own and, through
//   remainingBytes(), the Qt containers of QtArchive.h) against the bytes left in the stream;
// - every class id of a pointer: within the classes seen so far or the next new one, naming a
//   class that has a pointer loader for this archive and that is the pointer's class or derived
//   from it (a class named by export key is looked up; a key nobody registered is refused);
// - every object id that refers back to an object already read: the object must have been read
//   with the same class as the reference claims;
// - every object that an owner frees (see claimOwnership): no two owners may claim the same one,
//   or the object would be freed twice;
// - the version stored for each class (at most the one this program was built with: an older
//   record is read as it was written) and its tracking flag (the one this program has).
// To check class and object ids it keeps its own record of them, following the library's numbering
// (a class id per class in order of first registration, an object id per tracked object).
//
// Every refusal throws boost::archive::archive_exception (input_stream_error for a length or count,
// unregistered_class, unregistered_cast or unsupported_class_version, and ArchiveRefusal, which
// keeps its reason, otherwise); the caller turns it, like any other failure while reading, into
// its own error, which carries the reason.
//
// It also keeps a record of every object it makes (each object a pointer brings, and those a
// record makes for itself, see noteMade) and of those that shared pointers own from then on. A
// load that fails part-way leaves objects whose owners were not read yet, or are half read; the
// caller then calls abandon, which deletes each recorded object once. After a load that succeeds,
// the objects belong to their owners as read; takeUnowned hands over those no owner frees.
#pragma once

#include "value/ModelInputBuffer.h"

#include <boost/archive/binary_iarchive_impl.hpp>
#include <boost/archive/binary_oarchive.hpp>
#include <boost/archive/detail/helper_collection.hpp>
#include <boost/archive/detail/register_archive.hpp>
#include <boost/serialization/access.hpp>
#include <boost/serialization/extended_type_info.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/type_info_implementation.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/utility/base_from_member.hpp>
#include <cstdint>
#include <istream>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace RZ {
namespace Dialog {

/// Writes the model file: the library's binary archive, header included with flags 0.
using ModelOArchive = boost::archive::binary_oarchive;

class ModelIArchive
    : private boost::base_from_member<ModelInputBuffer>,
      public boost::archive::binary_iarchive_impl<ModelIArchive, char, std::char_traits<char>> {
  using Buffer = boost::base_from_member<ModelInputBuffer>;
  using Base = boost::archive::binary_iarchive_impl<ModelIArchive, char, std::char_traits<char>>;
  using Serializer = boost::archive::detail::basic_iserializer;
  using PointerSerializer = boost::archive::detail::basic_pointer_iserializer;
  using TypeInfo = boost::serialization::extended_type_info;

public:
  /// The most records one read may nest, each inside the one before: objects inside objects,
  /// pointers to objects read where they are first met. The library reads a nested record by
  /// recursion, a few hundred bytes of stack each (a few kilobytes under the sanitizers). The
  /// models the program writes nest a few dozen (rules under rules, automata naming concepts
  /// whose automata name others, each record first met inside the one before), so this leaves
  /// them ample room while a crafted file's chain of records is refused well before the stack
  /// runs out.
  static const std::size_t deepestNesting = 1000;

  /// Reads from `in` at its current position; with flags 0 the header is read and checked here
  /// (an archive_exception when it is not the library's). The stream must outlive the archive.
  explicit ModelIArchive(std::istream& in, unsigned int flags = 0);

  /// The bytes of the stream not read yet (the largest value when the stream cannot tell).
  std::uint64_t remainingBytes() const;

  /// Records that an owner just read holds `object` (null is no object) and will free it. Only a
  /// damaged file can make two owners share an object: takeUnowned refuses such a file.
  void claimOwnership(const void* object);

  /// True while the library makes the object a pointer brings, in the heap memory it allocated.
  bool makesPointee() const { return !frames.empty() && frames.back().pointer; }
  /// Notes that the reader made `object`, whose class is T itself (not a base): an abandoned load
  /// deletes it.
  template <class T>
  void noteMade(T* object) {
    noteMade(object, [](const void* unwanted) { delete static_cast<const T*>(unwanted); });
  }
  /// Notes that the reader made what `object` stands for, which `deleter` frees (an automaton's
  /// nodes, freed from its start node).
  void noteMade(const void* object, void (*deleter)(const void*)) { made.emplace_back(object, deleter); }
  /// Notes that shared pointers own `object` (null is no object) from now on: they free it however
  /// the load ends.
  template <class T>
  void noteShared(T* object) {
    if constexpr (std::is_polymorphic<T>::value)
      shared.insert(dynamic_cast<const void*>(object));
    else
      shared.insert(object);
  }
  /// Undoes a load that failed part-way; the archive reads nothing more. Deletes each object made
  /// that no shared pointer owns and lets go of the shared pointers the library made, while an
  /// AbandonedLoad keeps the owners among them from freeing what they point to.
  void abandon();
  /// After a whole load: refuses the file when an object made is both claimed by an owner and
  /// owned by shared pointers (it would be freed twice), and answers the objects made that have
  /// neither (a damaged file's strays, or the automaton nodes of a dynamic concept that rules still
  /// list): nothing read frees them, so the caller keeps the answer as long as the loaded objects,
  /// and letting go of it deletes them. The record is dropped.
  std::shared_ptr<void> takeUnowned();

  // The hooks below are the library's extension points for a derived archive; they are public
  // because the library calls them from several of its own classes. Not for other callers.
  template <class T>
  void load_override(T& value) {
    if constexpr (std::is_pointer<T>::value) pointerType = &typeInfoOf<std::remove_pointer_t<T>>();
    Base::load_override(value);
  }
  void load_override(boost::archive::class_id_type& id);
  void load_override(boost::archive::class_name_type& name);
  void load_override(boost::archive::object_id_type& id);
  void load_override(boost::archive::version_type& version);
  void load_override(boost::archive::tracking_type& tracking);
  void load_override(boost::serialization::collection_size_type& count);

  using Base::load;
  void load(std::string& text);
  void load(bool& value);

  /// The library's helpers (those that match shared pointers to one object), held apart so that
  /// abandon can let go of them.
  boost::archive::detail::helper_collection& get_helper_collection() { return *helpers; }

  void register_basic_serializer(const Serializer& serializer);
  void load_object(void* object, const Serializer& serializer);
  const PointerSerializer* load_pointer(void*& pointer, const PointerSerializer* serializer,
                                        const PointerSerializer* (*finder)(const TypeInfo&));

private:
  /// One object or pointer being read, innermost last.
  struct Frame {
    bool pointer;                       // a pointer load (class id read from the file)
    const TypeInfo* declared;           // the pointer's own class; null for an object
    int classId;                        // the class being read; -1 while not known yet
    bool expectsName;                   // a new class id of this pointer is followed by its key
  };

  template <class T>
  static const TypeInfo& typeInfoOf() {
    using Info = typename boost::serialization::type_info_implementation<std::remove_cv_t<T>>::type;
    return boost::serialization::singleton<Info>::get_const_instance();
  }

  /// The class id of `serializer`'s class, registering it as the next one when it is new.
  int classIdOf(const Serializer& serializer);
  /// The innermost frame; an error when nothing is being read.
  Frame& current();
  /// Checks that the class `classId` may be loaded through the pointer of `frame`.
  void acceptPointerClass(Frame& frame, int classId);
  /// Whether an object of the class `classId` can stand behind a pointer to `base`.
  bool derives(int classId, const TypeInfo& base);

  const TypeInfo* pointerType = nullptr;               // class of the pointer about to be read
  std::vector<Frame> frames;                           // what is being read, innermost last
  std::vector<const Serializer*> classes;              // by class id, as the library numbers them
  std::unordered_map<const TypeInfo*, int> classIds;   // inverse of `classes`
  std::vector<int> objects;                            // class id of each tracked object, by object id
  std::vector<std::vector<std::pair<const TypeInfo*, bool>>> derivations;  // by class id: bases asked, answers
  std::vector<const void*> owned;                      // objects an owner read so far will free

  using Deleter = void (*)(const void*);
  using Made = std::vector<std::pair<const void*, Deleter>>;
  struct Helpers : boost::archive::detail::helper_collection {};

  /// Deletes each of `objects`, the last made first.
  static void deleteEach(const Made& objects);

  Made made;                                           // every object made, in order, with its deleter
  std::unordered_set<const void*> shared;              // those among them shared pointers own
  std::unique_ptr<Helpers> helpers = std::make_unique<Helpers>();
};

/// Makes each object as the library does. Only an object a pointer brings is noted in the reader's
/// record: the library also makes the elements of its own collections (std::map, std::set) here,
/// on its stack, and those are not the reader's to delete.
template <class T>
void load_construct_data(ModelIArchive& ar, T* object, const unsigned int /*version*/) {
  boost::serialization::access::construct(object);
  if (ar.makesPointee()) ar.noteMade(object);
}

/// Loads a shared pointer as the library does, and notes that the object is shared.
template <class T>
void load(ModelIArchive& ar, boost::shared_ptr<T>& pointer, const unsigned int version) {
  boost::serialization::load(ar, pointer, version);
  ar.noteShared(pointer.get());
}

}  // namespace Dialog
}  // namespace RZ

BOOST_SERIALIZATION_REGISTER_ARCHIVE(RZ::Dialog::ModelIArchive)
BOOST_SERIALIZATION_USE_ARRAY_OPTIMIZATION(RZ::Dialog::ModelIArchive)
