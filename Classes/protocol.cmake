# The two server schemas, compiled by protoc at build time into the `protocol` library, and the
# framing that carries them.
# The generated sources live in the build tree; their folder is the public include root, so
# users write #include "MasterMessage.pb.h".
find_package(Protobuf REQUIRED)

set(DDZ_PROTO_FILES
  ${CMAKE_CURRENT_SOURCE_DIR}/MasterMessage.proto
  ${CMAKE_CURRENT_SOURCE_DIR}/RoomMessage.proto)
set(DDZ_PROTO_OUT ${CMAKE_CURRENT_BINARY_DIR}/protocol_generated)
file(MAKE_DIRECTORY ${DDZ_PROTO_OUT})

set(DDZ_PROTO_SOURCES)
set(DDZ_PROTO_HEADERS)
foreach(proto ${DDZ_PROTO_FILES})
  get_filename_component(stem ${proto} NAME_WE)
  set(src ${DDZ_PROTO_OUT}/${stem}.pb.cc)
  set(hdr ${DDZ_PROTO_OUT}/${stem}.pb.h)
  add_custom_command(
    OUTPUT ${src} ${hdr}
    COMMAND protobuf::protoc
    ARGS --proto_path=${CMAKE_CURRENT_SOURCE_DIR} --cpp_out=${DDZ_PROTO_OUT} ${proto}
    DEPENDS ${proto} protobuf::protoc
    COMMENT "protoc ${stem}.proto"
    VERBATIM)
  list(APPEND DDZ_PROTO_SOURCES ${src})
  list(APPEND DDZ_PROTO_HEADERS ${hdr})
endforeach()

# The framing (reassembly of received chunks, writing a frame) lives beside the schemas, so that
# a server can link the wire format without the client core.
file(GLOB DDZ_FRAMING_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/protocol/*.cpp)
add_library(protocol STATIC ${DDZ_PROTO_SOURCES} ${DDZ_PROTO_HEADERS} ${DDZ_FRAMING_SOURCES})
# Users see the generated headers as system headers: their warnings depend on the protoc
# version installed, not on our code.
target_include_directories(protocol SYSTEM PUBLIC ${DDZ_PROTO_OUT})
target_include_directories(protocol PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(protocol PUBLIC protobuf::libprotobuf)
