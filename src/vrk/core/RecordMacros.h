// The generator of record classes: from one declaration of a record (its
// class, type-object name, package, parent and size) and one list of its own
// fields, it makes the view class, its compile-time size, its type object
// and field objects, its accessors, its member views and its members by name.
//
// A schema is declared as an X-macro table of records,
//   #define MY_RECORDS(R) R(VrkPoint, VRK_POINT, "pkg.shape", VrkObject, 8) ...
// and for each record a field list named VRK_FIELDS_<Class>,
//   #define VRK_FIELDS_VrkPoint(F) F(Float, x, X, _) F(Float, y, Y, _)
// with the field kinds Bool, Int, Float, String, Dynamic, IntList,
// DynamicList, RecordList (element class in the last column) and Embed
// (embedded record class in the last column). Then
//   MY_RECORDS(VRK_DECLARE_RECORD)   forward declarations   (header)
//   MY_RECORDS(VRK_RECORD_CLASS)     class definitions      (header)
//   MY_RECORDS(VRK_RECORD_IMPL)      statics and reflection (sources; a
//                                    table may be split into families,
//                                    each expanded in a source of its own)
//
// List and embedded getters are member templates so that a record may list
// records declared after it; they are instantiated where they are called.
//
// Depends on: VrkObject, VrkType, the list views, the dynamic helper,
// runtime reflection, the checked writes by name (RecordMembersByName). Does not: number types (a typedef set does).
#pragma once

#include <memory>
#include <string>
#include <type_traits>

#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"
#include "vrk/core/RecordMembersByName.h"
#include "vrk/core/VrkObject.h"
#include "vrk/core/VrkType.h"
#include "vrk/io/VrkDynamicHelper.h"
#include "vrk/io/VrkIO.h"
#include "vrk/io/VrkLists.h"

namespace vrk::core::detail {

inline runtime::Dynamic fieldObject(VrkField* f) {
  return f ? runtime::Dynamic(f->self<VrkField>()) : runtime::Dynamic();
}
inline runtime::Dynamic typeObject(const std::shared_ptr<ComposedType>& t) {
  return t ? runtime::Dynamic(t) : runtime::Dynamic();
}
inline io::VrkIO* ioArgument(runtime::Args args) { return args.empty() ? nullptr : args[0].as<io::VrkIO>().get(); }
// The offset of own field `index`: the parent's size plus the sizes of the
// own fields before it.
template <size_t N>
constexpr int32_t offsetOf(int32_t parentSize, const int32_t (&ownSizes)[N], int index) {
  int32_t offset = parentSize;
  for (int i = 0; i < index; ++i) offset += ownSizes[i];
  return offset;
}

}  // namespace vrk::core::detail

// ---- sizes -----------------------------------------------------------------
#define VRK_SIZE_Bool(X) ::vrk::core::BOOLEAN_SIZE
#define VRK_SIZE_Int(X) ::vrk::core::INTEGER_SIZE
#define VRK_SIZE_Float(X) ::vrk::core::FLOAT_SIZE
#define VRK_SIZE_String(X) ::vrk::core::STRING_SIZE
#define VRK_SIZE_Dynamic(X) ::vrk::core::DYNAMIC_SIZE
#define VRK_SIZE_IntList(X) ::vrk::core::LIST_SIZE
#define VRK_SIZE_DynamicList(X) ::vrk::core::LIST_SIZE
#define VRK_SIZE_RecordList(X) ::vrk::core::LIST_SIZE
#define VRK_SIZE_Embed(X) X::SIZE
#define VRK_FIELD_SIZE(Kind, n, N, X) +VRK_SIZE_##Kind(X)

// ---- field types at type-building time ---------------------------------------
#define VRK_TYPE_Bool(X) ::vrk::core::VrkTypes::BOOLEAN
#define VRK_TYPE_Int(X) ::vrk::core::VrkTypes::INTEGER
#define VRK_TYPE_Float(X) ::vrk::core::VrkTypes::FLOAT
#define VRK_TYPE_String(X) ::vrk::core::VrkTypes::STRING
#define VRK_TYPE_Dynamic(X) ::vrk::core::VrkTypes::DYNAMIC
#define VRK_TYPE_IntList(X) ::vrk::core::VrkTypes::LIST
#define VRK_TYPE_DynamicList(X) ::vrk::core::VrkTypes::LIST
#define VRK_TYPE_RecordList(X) ::vrk::core::VrkTypes::LIST
// An embedded record's type must exist before the record that embeds it.
#define VRK_TYPE_Embed(X) (X::initializeType(), X::recordType().get())
#define VRK_FIELD_CREATE(Kind, n, N, X) \
  ::vrk::core::detail::builtField(n, builtType->createField(#n, VRK_TYPE_##Kind(X)));

// ---- compile-time offsets ----------------------------------------------------
// Each field's offset is its record's parent size plus the sizes of the own
// fields before it, summed from the same field list the type objects are
// built from, so the constants and the field objects cannot differ.
#define VRK_FIELD_INDEX(Kind, n, N, X) n,
#define VRK_FIELD_SIZE_ITEM(Kind, n, N, X) VRK_SIZE_##Kind(X),
#define VRK_FIELD_OFFSET(Kind, n, N, X) \
  static constexpr int32_t n = ::vrk::core::detail::offsetOf(Base::SIZE, ownSizes, static_cast<int>(Index::n));

// ---- members of the view class ---------------------------------------------
#define VRK_PLACE(n) vrkPlace_(Offset::n, n)
#define VRK_SCALAR(T, Read, Write, n, N)          \
  T get##N() const { return Read(Offset::n, n); } \
  void set##N(T value_) { io().Write(VRK_PLACE(n), value_); }
#define VRK_MEMBERS_Bool(n, N, X) VRK_SCALAR(bool, vrkBool_, writeBool, n, N)
#define VRK_MEMBERS_Int(n, N, X) VRK_SCALAR(int32_t, vrkInt_, writeInt, n, N)
#define VRK_MEMBERS_Float(n, N, X) VRK_SCALAR(double, vrkFloat_, writeFloat, n, N)
#define VRK_MEMBERS_String(n, N, X)                                      \
  const std::string& get##N() const { return vrkString_(Offset::n, n); } \
  void set##N(const std::string& value_) { io().writeString(VRK_PLACE(n), value_); }
#define VRK_MEMBERS_Dynamic(n, N, X)                                       \
  ::runtime::Dynamic get##N() const { return vrkDynamic_(Offset::n, n); }  \
  /* The value as an integer, without making the value when it is one. */  \
  int32_t get##N##AsInt() const { return vrkDynamicInt_(Offset::n, n); }   \
  void set##N(const ::runtime::Dynamic& value_) {                          \
    ::vrk::io::VrkDynamicHelper::writeDynamic(io(), VRK_PLACE(n), value_); \
  }
#define VRK_TYPED_LIST(L, n, N)                      \
  std::shared_ptr<L> _##n;                           \
  L& get##N() {                                      \
    L& list_ = *::runtime::checked(_##n);            \
    list_.pointBlock(vrkInt_(Offset::n, n));         \
    return list_;                                    \
  }                                                  \
  L& create##N(int32_t length_) {                    \
    ::runtime::checked(_##n)->allocateNew(length_);  \
    io().writeInt(VRK_PLACE(n), _##n->getAddress()); \
    return *_##n;                                    \
  }
#define VRK_MEMBERS_IntList(n, N, X) VRK_TYPED_LIST(::vrk::io::VrkIntList, n, N)
#define VRK_MEMBERS_DynamicList(n, N, X) VRK_TYPED_LIST(::vrk::io::VrkDynamicList, n, N)
#define VRK_MEMBERS_RecordList(n, N, X)                                                 \
  std::shared_ptr<::vrk::io::VrkList> _##n;                                             \
  template <class T = X>                                                                \
  ::vrk::io::VrkRecordList<T>& get##N() {                                               \
    auto& list_ = static_cast<::vrk::io::VrkRecordList<T>&>(*::runtime::checked(_##n)); \
    list_.pointBlock(vrkInt_(Offset::n, n));                                            \
    return list_;                                                                       \
  }                                                                                     \
  template <class T = X>                                                                \
  ::vrk::io::VrkRecordList<T>& create##N(int32_t length_) {                             \
    ::runtime::checked(_##n)->allocateNew(length_);                                     \
    io().writeInt(VRK_PLACE(n), _##n->getAddress());                                    \
    return static_cast<::vrk::io::VrkRecordList<T>&>(*_##n);                            \
  }
#define VRK_MEMBERS_Embed(n, N, X)                       \
  std::shared_ptr<::vrk::core::VrkObject> _##n;          \
  template <class T = X>                                 \
  T& get##N() {                                          \
    ::runtime::checked(_##n)->pointRecord(VRK_PLACE(n)); \
    return static_cast<T&>(*_##n);                       \
  }
#define VRK_FIELD_MEMBERS(Kind, n, N, X)            \
  inline static ::vrk::core::VrkField* n = nullptr; \
  VRK_MEMBERS_##Kind(n, N, X)

// ---- member views made by the constructor ------------------------------------
#define VRK_INIT_Bool(n, X)
#define VRK_INIT_Int(n, X)
#define VRK_INIT_Float(n, X)
#define VRK_INIT_String(n, X)
#define VRK_INIT_Dynamic(n, X)
#define VRK_INIT_IntList(n, X) _##n = std::make_shared<::vrk::io::VrkIntList>(io);
#define VRK_INIT_DynamicList(n, X) _##n = std::make_shared<::vrk::io::VrkDynamicList>(io);
#define VRK_INIT_RecordList(n, X) _##n = std::make_shared<::vrk::io::VrkRecordList<X>>(io);
#define VRK_INIT_Embed(n, X) _##n = std::make_shared<X>(io);
#define VRK_FIELD_INIT(Kind, n, N, X) VRK_INIT_##Kind(n, X)

// ---- members by name -----------------------------------------------------------
#define VRK_REFLECT_SCALAR(n, N) .method("get" #N, &Self::get##N).method("set" #N, &Self::set##N)
#define VRK_REFLECT_Bool(n, N, X) VRK_REFLECT_SCALAR(n, N)
#define VRK_REFLECT_Int(n, N, X) VRK_REFLECT_SCALAR(n, N)
#define VRK_REFLECT_Float(n, N, X) VRK_REFLECT_SCALAR(n, N)
#define VRK_REFLECT_String(n, N, X) VRK_REFLECT_SCALAR(n, N)
#define VRK_REFLECT_Dynamic(n, N, X) VRK_REFLECT_SCALAR(n, N)
// A member view written by name must be of the class the getter hands out:
// `take` checks it.
#define VRK_REFLECT_VIEW(n, take)                                 \
  .property(                                                      \
      "_" #n, [](Self& o) { return ::runtime::Dynamic(o._##n); }, \
      [](Self& o, const ::runtime::Dynamic& v_) { o._##n = ::vrk::core::detail::take(o, "_" #n, v_); })
#define VRK_REFLECT_LIST(n, N, take)                                                 \
  VRK_REFLECT_VIEW(n, take)                                                          \
      .rawMethod("get" #N,                                                           \
                 [](Self& o, ::runtime::Args) -> ::runtime::Dynamic {                \
                   o.get##N();                                                       \
                   return ::runtime::Dynamic(o._##n);                                \
                 })                                                                  \
      .rawMethod("create" #N, [](Self& o, ::runtime::Args a) -> ::runtime::Dynamic { \
        o.create##N(a.empty() ? 0 : a[0].toInt());                                   \
        return ::runtime::Dynamic(o._##n);                                           \
      })
#define VRK_REFLECT_IntList(n, N, X) VRK_REFLECT_LIST(n, N, memberView<::vrk::io::VrkIntList>)
#define VRK_REFLECT_DynamicList(n, N, X) VRK_REFLECT_LIST(n, N, memberView<::vrk::io::VrkDynamicList>)
#define VRK_REFLECT_RecordList(n, N, X) VRK_REFLECT_LIST(n, N, memberRecordList<X>)
#define VRK_REFLECT_Embed(n, N, X)                                                                            \
  VRK_REFLECT_VIEW(n, memberView<X>).rawMethod("get" #N, [](Self& o, ::runtime::Args) -> ::runtime::Dynamic { \
    o.get##N();                                                                                               \
    return ::runtime::Dynamic(o._##n);                                                                        \
  })
#define VRK_FIELD_REFLECT(Kind, n, N, X) VRK_REFLECT_##Kind(n, N, X)
#define VRK_FIELD_REFLECT_STATIC(Kind, n, N, X)                     \
  .staticProperty(                                                  \
      #n, [] { return ::vrk::core::detail::fieldObject(Self::n); }, \
      [](const ::runtime::Dynamic& v_) { ::vrk::core::detail::assignField(Self::n, Self::staticClass(), #n, v_); })

// ---- the three passes over a record table ----------------------------------------
#define VRK_DECLARE_RECORD(Cls, CONST, pkg, Parent, size) class Cls;

#define VRK_RECORD_CLASS(Cls, CONST, pkg, Parent, size)                                     \
  class Cls : public Parent {                                                               \
    HELIX_CLASS(Cls)                                                                        \
   public:                                                                                  \
    static constexpr int32_t SIZE = Parent::SIZE + (0 VRK_FIELDS_##Cls(VRK_FIELD_SIZE));    \
    /* The byte offset of each own field, known at compile time. */                         \
    struct Offset {                                                                         \
      using Base = Parent;                                                                  \
      enum class Index : int { VRK_FIELDS_##Cls(VRK_FIELD_INDEX) };                         \
      static constexpr int32_t ownSizes[] = {VRK_FIELDS_##Cls(VRK_FIELD_SIZE_ITEM) 0};      \
      VRK_FIELDS_##Cls(VRK_FIELD_OFFSET)                                                    \
    };                                                                                      \
    inline static std::shared_ptr<::vrk::core::ComposedType> CONST;                         \
    static const std::shared_ptr<::vrk::core::ComposedType>& recordType() { return CONST; } \
    static void initializeType();                                                           \
    static std::shared_ptr<::vrk::io::VrkList> new_##Cls##_list(::vrk::io::VrkIO* io);      \
    explicit Cls(::vrk::io::VrkIO* io = nullptr);                                           \
    const ::vrk::core::ComposedType* getVrkType() const override { return CONST.get(); }    \
    VRK_FIELDS_##Cls(VRK_FIELD_MEMBERS)                                                     \
  };

#define VRK_RECORD_IMPL(Cls, CONST, pkg, Parent, size)                                                              \
  static_assert(Cls::SIZE == size, #Cls " must be " #size " bytes");                                                \
  Cls::Cls([[maybe_unused]] ::vrk::io::VrkIO* io) : Parent(io) {                                                    \
    span_ = SIZE;                                                                                                   \
    if (io) {                                                                                                       \
      VRK_FIELDS_##Cls(VRK_FIELD_INIT)                                                                              \
    }                                                                                                               \
  }                                                                                                                 \
  void Cls::initializeType() {                                                                                      \
    if (CONST) return;                                                                                              \
    Parent::initializeType();                                                                                       \
    auto builtType = std::make_shared<::vrk::core::ComposedType>(#Cls);                                             \
    CONST = builtType;                                                                                              \
    builtType->setInstantiator(                                                                                     \
        [](::vrk::io::VrkIO* io) -> std::shared_ptr<::vrk::core::VrkObject> { return std::make_shared<Cls>(io); }); \
    builtType->setListMaker(                                                                                        \
        [](::vrk::io::VrkIO* io) -> std::shared_ptr<::vrk::core::VrkObject> { return new_##Cls##_list(io); });      \
    if (Parent::recordType()) builtType->inherit(Parent::recordType().get());                                       \
    VRK_FIELDS_##Cls(VRK_FIELD_CREATE)                                                                              \
  }                                                                                                                 \
  std::shared_ptr<::vrk::io::VrkList> Cls::new_##Cls##_list(::vrk::io::VrkIO* io) {                                 \
    return std::make_shared<::vrk::io::VrkRecordList<Cls>>(io);                                                     \
  }                                                                                                                 \
  HELIX_DEFINE_CLASS(Cls, pkg "." #Cls, Parent) {                                                                   \
    using Self = Cls;                                                                                               \
    c.factory([](::runtime::Args a) -> ::runtime::ObjectPtr {                                                       \
       return std::make_shared<Cls>(::vrk::core::detail::ioArgument(a));                                            \
     })                                                                                                             \
        .rawMethod("allocateNew",                                                                                   \
                   [](Self& o, ::runtime::Args) -> ::runtime::Dynamic {                                             \
                     o.allocateNew();                                                                               \
                     return {};                                                                                     \
                   }) VRK_FIELDS_##Cls(VRK_FIELD_REFLECT) VRK_FIELDS_##Cls(VRK_FIELD_REFLECT_STATIC)                \
        .staticProperty(                                                                                            \
            #CONST, [] { return ::vrk::core::detail::typeObject(CONST); },                                          \
            [](const ::runtime::Dynamic& v_) {                                                                      \
              ::vrk::core::detail::assignType(CONST, Self::staticClass(), #CONST, v_);                              \
            })                                                                                                      \
        .staticMethod("initializeType", &Cls::initializeType)                                                       \
        .staticMethod(                                                                                              \
            "new_" #Cls "_list",                                                                                    \
            +[](std::shared_ptr<::vrk::io::VrkIO> io) { return Cls::new_##Cls##_list(io.get()); });                 \
  }
