// Checks a schema's generated descriptors against tables written out from the message tables
// of the protocol documentation: every message with its fields (number, label, type, name and
// default, in declaration order), every enum with its values, and the envelope's kind table.
#pragma once

#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>  // FileOptions
#include <gtest/gtest.h>

#include <initializer_list>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace schema_check {

enum Label { kReq, kOpt, kRep };

struct FieldRow {
  int number;
  Label label;
  const char* type;  // scalar type name, or the message / enum name relative to the package
  const char* name;
};

struct MessageRow {
  const char* name;  // relative to the package, nested names joined by "."
  std::vector<FieldRow> fields;
};

struct EnumRow {
  const char* name;
  std::vector<std::pair<const char*, int>>
      values;  // in declaration order; the first is the default
};

struct KindRow {
  int kind;
  const char* message;  // the kind's name, which is also its payload message
  const char* field;    // the envelope's payload field
  int number;           // the payload field's number as documented
};

using google::protobuf::Descriptor;
using google::protobuf::EnumDescriptor;
using google::protobuf::FieldDescriptor;
using google::protobuf::FileDescriptor;

/// Bytes from a list of byte values, for golden wire data written out by hand.
inline std::string bytes(std::initializer_list<unsigned> values) {
  std::string out;
  for (unsigned v : values) out.push_back(static_cast<char>(v));
  return out;
}

/// The file-level settings both schemas share: package `protocol`, no imports, speed-optimised
/// code, and the Java host's package and outer class.
inline void checkFileOptions(const FileDescriptor* file, const std::string& javaPackage,
                             const std::string& outerClassname) {
  EXPECT_EQ(file->package(), "protocol");
  EXPECT_EQ(file->dependency_count(), 0);
  EXPECT_EQ(file->options().java_package(), javaPackage);
  EXPECT_EQ(file->options().java_outer_classname(), outerClassname);
  EXPECT_EQ(file->options().optimize_for(), google::protobuf::FileOptions::SPEED);
  EXPECT_TRUE(file->options().java_multiple_files());
}

inline std::string relativeName(const std::string& fullName) {
  const std::string package = "protocol.";
  return fullName.compare(0, package.size(), package) == 0 ? fullName.substr(package.size())
                                                           : fullName;
}

inline std::string typeName(const FieldDescriptor* field) {
  if (field->type() == FieldDescriptor::TYPE_MESSAGE)
    return relativeName(field->message_type()->full_name());
  if (field->type() == FieldDescriptor::TYPE_ENUM)
    return relativeName(field->enum_type()->full_name());
  return field->type_name();
}

inline FieldDescriptor::Label toLabel(Label label) {
  switch (label) {
    case kReq:
      return FieldDescriptor::LABEL_REQUIRED;
    case kOpt:
      return FieldDescriptor::LABEL_OPTIONAL;
    case kRep:
      return FieldDescriptor::LABEL_REPEATED;
  }
  return FieldDescriptor::LABEL_OPTIONAL;
}

// No field gives an explicit default, so each reads its type's zero, and an enum its first value.
inline void expectImplicitDefault(const FieldDescriptor* field) {
  SCOPED_TRACE(field->full_name());
  EXPECT_FALSE(field->has_default_value());
  if (field->is_repeated()) return;
  switch (field->cpp_type()) {
    case FieldDescriptor::CPPTYPE_INT32:
      EXPECT_EQ(field->default_value_int32(), 0);
      break;
    case FieldDescriptor::CPPTYPE_INT64:
      EXPECT_EQ(field->default_value_int64(), 0);
      break;
    case FieldDescriptor::CPPTYPE_BOOL:
      EXPECT_FALSE(field->default_value_bool());
      break;
    case FieldDescriptor::CPPTYPE_FLOAT:
      EXPECT_EQ(field->default_value_float(), 0.0f);
      break;
    case FieldDescriptor::CPPTYPE_STRING:
      EXPECT_EQ(field->default_value_string(), "");
      break;
    case FieldDescriptor::CPPTYPE_ENUM:
      EXPECT_EQ(field->default_value_enum(), field->enum_type()->value(0));
      break;
    case FieldDescriptor::CPPTYPE_MESSAGE:
      break;
    default:
      ADD_FAILURE() << "unexpected field type " << field->cpp_type_name();
  }
}

inline void collectMessages(const Descriptor* message, std::set<std::string>* names) {
  names->insert(relativeName(message->full_name()));
  for (int i = 0; i < message->nested_type_count(); ++i)
    collectMessages(message->nested_type(i), names);
}

inline void collectEnums(const Descriptor* message, std::set<std::string>* names) {
  for (int i = 0; i < message->enum_type_count(); ++i)
    names->insert(relativeName(message->enum_type(i)->full_name()));
  for (int i = 0; i < message->nested_type_count(); ++i)
    collectEnums(message->nested_type(i), names);
}

// Every message of the table, field by field, and no message of the file left out of the table
// but the envelope, which checkEnvelope covers.
inline void checkMessages(const FileDescriptor* file, const std::vector<MessageRow>& rows,
                          const std::string& envelope) {
  std::set<std::string> inFile;
  for (int i = 0; i < file->message_type_count(); ++i)
    collectMessages(file->message_type(i), &inFile);
  std::set<std::string> inTable = {envelope};
  for (const MessageRow& row : rows) {
    SCOPED_TRACE(row.name);
    inTable.insert(row.name);
    const Descriptor* message =
        file->pool()->FindMessageTypeByName(std::string("protocol.") + row.name);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->file(), file);
    ASSERT_EQ(message->field_count(), static_cast<int>(row.fields.size()));
    for (int i = 0; i < message->field_count(); ++i) {
      const FieldDescriptor* field = message->field(i);  // declaration order
      const FieldRow& expected = row.fields[static_cast<size_t>(i)];
      SCOPED_TRACE(expected.name);
      EXPECT_EQ(field->number(), expected.number);
      EXPECT_EQ(field->label(), toLabel(expected.label));
      EXPECT_EQ(typeName(field), expected.type);
      EXPECT_EQ(field->name(), expected.name);
      expectImplicitDefault(field);
    }
  }
  EXPECT_EQ(inFile, inTable);
}

// Every enum of the table with its values in order; `envelopeKinds` is the one enum checked by
// checkEnvelope instead.
inline void checkEnums(const FileDescriptor* file, const std::vector<EnumRow>& rows,
                       const std::string& envelopeKinds) {
  std::set<std::string> inFile;
  for (int i = 0; i < file->enum_type_count(); ++i)
    inFile.insert(relativeName(file->enum_type(i)->full_name()));
  for (int i = 0; i < file->message_type_count(); ++i) collectEnums(file->message_type(i), &inFile);
  inFile.erase(envelopeKinds);
  std::set<std::string> inTable;
  for (const EnumRow& row : rows) {
    SCOPED_TRACE(row.name);
    inTable.insert(row.name);
    const EnumDescriptor* e = file->pool()->FindEnumTypeByName(std::string("protocol.") + row.name);
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->value_count(), static_cast<int>(row.values.size()));
    for (int i = 0; i < e->value_count(); ++i) {
      EXPECT_EQ(e->value(i)->name(), row.values[static_cast<size_t>(i)].first);
      EXPECT_EQ(e->value(i)->number(), row.values[static_cast<size_t>(i)].second);
    }
  }
  EXPECT_EQ(inFile, inTable);
}

// The envelope: required `messagetype` (field 1) of the kind enum, then one optional payload per
// kind, in kind order, numbered kind + 1 and typed by the message of the kind's name.
inline void checkEnvelope(const Descriptor* envelope, const std::string& kindEnum,
                          const std::vector<KindRow>& kinds) {
  ASSERT_NE(envelope, nullptr);
  const EnumDescriptor* types =
      envelope->file()->pool()->FindEnumTypeByName("protocol." + kindEnum);
  ASSERT_NE(types, nullptr);
  ASSERT_EQ(types->value_count(), static_cast<int>(kinds.size()));
  ASSERT_EQ(envelope->field_count(), static_cast<int>(kinds.size()) + 1);

  const FieldDescriptor* type = envelope->field(0);
  EXPECT_EQ(type->number(), 1);
  EXPECT_EQ(type->name(), "messagetype");
  EXPECT_EQ(type->label(), FieldDescriptor::LABEL_REQUIRED);
  EXPECT_EQ(type->enum_type(), types);
  expectImplicitDefault(type);

  for (size_t i = 0; i < kinds.size(); ++i) {
    const KindRow& row = kinds[i];
    SCOPED_TRACE(row.message);
    EXPECT_EQ(types->value(static_cast<int>(i))->name(), row.message);
    EXPECT_EQ(types->value(static_cast<int>(i))->number(), row.kind);
    EXPECT_EQ(row.number, row.kind + 1);  // the documented number obeys the rule too
    const FieldDescriptor* payload = envelope->field(static_cast<int>(i) + 1);
    EXPECT_EQ(payload->number(), row.kind + 1);
    EXPECT_EQ(payload->name(), row.field);
    EXPECT_EQ(payload->label(), FieldDescriptor::LABEL_OPTIONAL);
    ASSERT_EQ(payload->type(), FieldDescriptor::TYPE_MESSAGE);
    EXPECT_EQ(relativeName(payload->message_type()->full_name()), row.message);
  }
}

}  // namespace schema_check
