// Lua bindings of the sockets and HTTP subsystem. Byte arrays cross as Lua strings (copies), so
// the handlers that take pooled arrays get a copy of the body.
#include "engine/WebRequest.h"
#include "net/KcpNetwork.h"
#include "net/NetworkManager.h"
#include "net/SimpleHttp.h"
#include "net/StreamBuffer.h"
#include "net/TcpNetwork.h"
#include "binding/LuaEnv.h"
#include "net/NetModule.h"

namespace {
using namespace CustomDataStruct;
using Networks::KcpNetwork;
using Networks::NetworkBase;
using Networks::TcpNetwork;
using Bytes = std::vector<uint8_t>;
using SocketHandler = std::function<void(NetworkBase*, int, const std::string&)>;

// The handlers live in a SharedHandler, which hands out a shared pointer under its lock, so this
// copies the function out for a property getter to return. An unset slot gives an empty function
// instead of a null dereference, and a copy already taken stays callable after the slot is
// assigned again.
SocketHandler GetHandler(const Networks::SharedHandler<void(NetworkBase*, int, const std::string&)>& h) {
    auto p = h.get();
    return p ? *p : SocketHandler();
}
}  // namespace

// Position is the one writable property, its setter going through SetPosition; Length has no
// setter. Seek takes its origin as the integer value of SeekOrigin. The GetBuffer lambda returns
// by value, so a script gets a snapshot: changing it does not change the stream, and later writes
// to the stream do not show in it.
static void BindMemoryStreamClass() {
    lua::Class<MemoryStream>("System.IO.MemoryStream")
        .Property("Position", &MemoryStream::Position, [](MemoryStream& s, int64_t p) { s.SetPosition(p); })
        .Property("Length", &MemoryStream::Length)
        .Method("Seek", [](MemoryStream& s, int64_t offset, int origin) { return s.Seek(offset, static_cast<SeekOrigin>(origin)); })
        .Method("GetBuffer", [](MemoryStream& s) { return s.GetBuffer(); });
}

// No constructor is bound, so a script takes its reader from a StreamBuffer's binaryReader
// property. The width of each value is in the method name, and the script has to pick the one that
// matches the data.
static void BindBinaryReaderClass() {
    lua::Class<BinaryReader>("System.IO.BinaryReader")
        .Method("ReadByte", &BinaryReader::ReadByte)
        .Method("ReadBoolean", &BinaryReader::ReadBoolean)
        .Method("ReadInt16", &BinaryReader::ReadInt16)
        .Method("ReadUInt16", &BinaryReader::ReadUInt16)
        .Method("ReadInt32", &BinaryReader::ReadInt32)
        .Method("ReadUInt32", &BinaryReader::ReadUInt32)
        .Method("ReadInt64", &BinaryReader::ReadInt64)
        .Method("ReadUInt64", &BinaryReader::ReadUInt64)
        .Method("ReadSingle", &BinaryReader::ReadSingle)
        .Method("ReadDouble", &BinaryReader::ReadDouble)
        .Method("ReadBytes", &BinaryReader::ReadBytes);
}

// The three Write overloads differ in argument type: bytes, boolean or number. The number overload
// bound here takes a double, so a script's 5 reaches the writer as 5.0 and not as an integer of
// some width.
static void BindBinaryWriterClass() {
    lua::Class<BinaryWriter>("System.IO.BinaryWriter")
        .Method("Write", [](BinaryWriter& w, const Bytes& b) { w.Write(b); })
        .Method("Write", [](BinaryWriter& w, bool v) { w.Write(v); })
        .Method("Write", [](BinaryWriter& w, double v) { w.Write(v); });
}

// The constructor returns a shared pointer, so scripts and C++ code can hold the same buffer.
// ToArray and GetBuffer return by value: GetBuffer yields a copy although the C++ method gives a
// reference to the storage, so scripts change the contents through CopyFrom, binaryWriter or
// memStream and not through the returned bytes.
static void BindStreamBufferClass() {
    lua::Class<StreamBuffer>("CustomDataStruct.StreamBuffer")
        .CtorFn([](int size, bool canWrite, bool canRead) { return std::make_shared<StreamBuffer>(size, canWrite, canRead); })
        .Method("CopyFrom", [](StreamBuffer& b, const Bytes& src, int srcOffset, int dstOffest, int length) {
            b.CopyFrom(src, srcOffset, dstOffest, length);
        })
        .Method("CopyTo", [](StreamBuffer& b, Bytes& dst, int srcOffset, int dstOffest, int length) {
            b.CopyTo(dst, srcOffset, dstOffest, length);
        })
        .Method("Position", &StreamBuffer::Position)
        .Method("SetPosition", &StreamBuffer::SetPosition)
        .Method("ToArray", [](StreamBuffer& b) { return *b.ToArray(); })
        .Method("ToArray", [](StreamBuffer& b, int start, int length) { return *b.ToArray(start, length); })
        .Method("GetBuffer", [](StreamBuffer& b) { return b.GetBuffer(); })
        .Method("ClearBuffer", &StreamBuffer::ClearBuffer)
        .Method("ResetStream", &StreamBuffer::ResetStream)
        .Method("Dispose", &StreamBuffer::Dispose)
        .Property("canWrite", &StreamBuffer::canWrite)
        .Property("canRead", &StreamBuffer::canRead)
        .Property("size", &StreamBuffer::size)
        .Property("memStream", &StreamBuffer::SharedMemStream)
        .Property("binaryReader", &StreamBuffer::SharedBinaryReader)
        .Property("binaryWriter", &StreamBuffer::SharedBinaryWriter);
}

// GetBuffer has three forms: a size, a whole StreamBuffer, or a range of one. The array each
// yields is dereferenced and copied out, so what the script holds is not the pool's array. The two
// that take a StreamBuffer accept a null one and return empty bytes. RecycleBuffer likewise wraps
// a copy, so the script's own string stays valid after the call.
static void BindStreamBufferPoolClass() {
    lua::Class<StreamBufferPool>("CustomDataStruct.StreamBufferPool")
        .Static("GetStream", &StreamBufferPool::GetStream)
        .Static("RecycleStream", &StreamBufferPool::RecycleStream)
        .Static("GetBuffer", [](int size) { return *StreamBufferPool::GetBuffer(size); })
        .Static("GetBuffer", [](const std::shared_ptr<StreamBuffer>& b) { return b ? *StreamBufferPool::GetBuffer(*b) : Bytes(); })
        .Static("GetBuffer", [](const std::shared_ptr<StreamBuffer>& b, int start, int length) {
            return b ? *StreamBufferPool::GetBuffer(*b, start, length) : Bytes();
        })
        .Static("DeepCopy", [](const std::optional<Bytes>& b) -> std::optional<Bytes> {
            // The optional keeps nil apart from an empty string: nil comes back as nil, while an
            // empty string goes through DeepCopy like other bytes.
            if (!b) return std::nullopt;
            auto copy = StreamBufferPool::DeepCopy(MakeByteArray(*b));
            return *copy;
        })
        .Static("RecycleBuffer", [](const Bytes& b) { StreamBufferPool::RecycleBuffer(MakeByteArray(b)); })
        .Const("BUFFER_POOL_SIZE", StreamBufferPool::BUFFER_POOL_SIZE);
}

// The values are taken from the C++ enum, so a renumbering there needs no change here.
static void BindNetworksSOCKSTATEnum() {
    lua::Enum<Networks::SOCKSTAT>("Networks.SOCKSTAT")
        .Value("CLOSED", Networks::SOCKSTAT::CLOSED)
        .Value("CONNECTING", Networks::SOCKSTAT::CONNECTING)
        .Value("CONNECTED", Networks::SOCKSTAT::CONNECTED);

    // The base's members reach TcpNetwork scripts through its binding, as inherited members do.
}

// NetworkBase has pure virtual methods, so no constructor is bound; scripts make a derived client.
// They must keep calling UpdateNetwork on the main thread, since received frames and queued events
// reach the handlers from there. An event keeps the handler that was set when it was queued: if
// OnClosed is replaced between the queueing and the next UpdateNetwork, the old function still
// gets that event. Assigning an empty function unsets the slot, and events raised while it is
// unset are not queued.
static void BindNetworkBaseClass() {
    // Virtual methods bound through the base still dispatch to the derived object. That matters
    // for SendMessage, whose base version does nothing.
    lua::Class<NetworkBase>("Networks.NetworkBase")
        .Method("SetHostPort", &NetworkBase::SetHostPort)
        .Method("Connect", &NetworkBase::Connect)
        .Method("Close", &NetworkBase::Close)
        .Method("UpdateNetwork", &NetworkBase::UpdateNetwork)
        .Method("IsConnect", &NetworkBase::IsConnect)
        .Method("Dispose", &NetworkBase::Dispose)
        .Method("StartAllThread", &NetworkBase::StartAllThread)
        .Method("StopAllThread", &NetworkBase::StopAllThread)
        .Method("SendMessage", [](NetworkBase& n, const Bytes& msg) { n.SendMessage(MakeByteArray(msg)); })
        .Property("ClientSocket", &NetworkBase::ClientSocket)
        .Property("OnConnect", [](NetworkBase& n) { return GetHandler(n.OnConnect); },
                  [](NetworkBase& n, SocketHandler h) { n.OnConnect = std::move(h); })
        .Property("OnClosed", [](NetworkBase& n) { return GetHandler(n.OnClosed); },
                  [](NetworkBase& n, SocketHandler h) { n.OnClosed = std::move(h); })
        .Property("ReceivePkgHandle",
                  [](NetworkBase& n) -> std::function<void(const Bytes&)> {
                      // Captured by value, so the function given to the script keeps working after
                      // ReceivePkgHandle is replaced.
                      auto h = n.ReceivePkgHandle;
                      // An unset handler must read as empty: a wrapper around it would look set
                      // and throw std::bad_function_call when called.
                      if (!h) return {};
                      return [h](const Bytes& b) { h(MakeByteArray(b)); };
                  },
                  [](NetworkBase& n, std::function<void(const Bytes&)> fn) {
                      // Clears the member instead of wrapping an empty function. A wrapper would
                      // pass the check in UpdatePacket and throw on the first body, and the catch
                      // there would skip the remaining frames of that pass. The script gets a copy
                      // of each body because UpdatePacket recycles the arrays once the handlers
                      // have run.
                      if (!fn) n.ReceivePkgHandle = nullptr;
                      else n.ReceivePkgHandle = [fn](const ByteArray& body) { fn(*body); };
                  });
}

// The overloads differ in argument count, and an omitted argument takes the C++ constructor's
// default. The client is made with make_shared because NetworkBase derives from
// enable_shared_from_this, which needs a shared owner.
static void BindTcpNetworkClass() {
    lua::Class<TcpNetwork>("Networks.TcpNetwork")
        .Base<NetworkBase>()
        .CtorFn([] { return std::make_shared<TcpNetwork>(); })
        .CtorFn([](int maxBytesOnceSent) { return std::make_shared<TcpNetwork>(maxBytesOnceSent); })
        .CtorFn([](int maxBytesOnceSent, int maxReceiveBuffer) {
            // The receive loop in NetworkBase ends the link with code -4 when a full buffer holds
            // no whole frame, so the longest expected frame has to fit in the receive buffer.
            return std::make_shared<TcpNetwork>(maxBytesOnceSent, maxReceiveBuffer);
        });
}

// No base is declared here, so the methods that share names with NetworkBase are bound again on
// this class. The short SendMessage sends with system and message id 0: SendMessage(data) equals
// SendMessage(0, 0, data).
static void BindKcpNetworkClass() {
    lua::Class<KcpNetwork>("Networks.KcpNetwork")
        .CtorFn([] { return std::make_shared<KcpNetwork>(); })
        .Method("SetHostPort", &KcpNetwork::SetHostPort)
        .Method("Connect", &KcpNetwork::Connect)
        .Method("SendMessage", [](KcpNetwork& k, int systemId, int msgId, const Bytes& b) { k.SendMessage(systemId, msgId, b); })
        .Method("SendMessage", [](KcpNetwork& k, const Bytes& b) { k.SendMessage(0, 0, b); })
        .Method("SentHeart", &KcpNetwork::SentHeart)
        .Method("UpdateNetwork", &KcpNetwork::UpdateNetwork)
        .Method("Close", &KcpNetwork::Close)
        .Method("StartAllThread", &KcpNetwork::StartAllThread)
        .Method("StopAllThread", &KcpNetwork::StopAllThread)
        .Method("OnConnected", &KcpNetwork::OnConnected)
        .Static("iclock", &KcpNetwork::iclock)
        .Static("LocalTime", [] { return KcpNetwork::LocalTime(); })
        .Field("KcpReceiveHeartHandle", &KcpNetwork::KcpReceiveHeartHandle)
        .Field("OnConnect", &KcpNetwork::OnConnect)
        .Field("OnException", &KcpNetwork::OnException)
        .Property("KcpReceivePkgHandle",
                  [](KcpNetwork& k) -> std::function<void(int, int, int, uint64_t, const Bytes&)> {
                      // Same pattern as ReceivePkgHandle above: a copy is captured, and an unset
                      // handler reads as empty.
                      auto h = k.KcpReceivePkgHandle;
                      if (!h) return {};
                      return [h](int len, int sys, int id, uint64_t clock, const Bytes& b) { h(len, sys, id, clock, MakeByteArray(b)); };
                  },
                  [](KcpNetwork& k, std::function<void(int, int, int, uint64_t, const Bytes&)> fn) {
                      // An empty function clears the member, since a wrapper around it would count
                      // as set and throw when called.
                      if (!fn) k.KcpReceivePkgHandle = nullptr;
                      else
                          k.KcpReceivePkgHandle = [fn](int len, int sys, int id, uint64_t clock, const ByteArray& body) {
                              // The four numbers pass through unchanged; the body is dereferenced
                              // so that the script receives bytes and not the array pointer.
                              fn(len, sys, id, clock, *body);
                          };
                  });
}

static void BindWebRequestResultEnum() {
    lua::Enum<engine::WebRequest::Result>("Engine.Networking.WebRequest.Result")
        .Value("InProgress", engine::WebRequest::Result::InProgress)
        .Value("Success", engine::WebRequest::Result::Success)
        .Value("ConnectionError", engine::WebRequest::Result::ConnectionError)
        .Value("ProtocolError", engine::WebRequest::Result::ProtocolError)
        .Value("DataProcessingError", engine::WebRequest::Result::DataProcessingError);
}

// No constructor and no setters are bound: a script can watch a request through isDone,
// downloadProgress and result, and its one action is Abort. The properties written as lambdas
// return by value, so the url, method, error and bytes a script has read do not depend on the
// request's lifetime.
static void BindWebRequestClass() {
    lua::Class<engine::WebRequest>("Engine.Networking.WebRequest")
        .Property("isDone", &engine::WebRequest::isDone)
        .Property("error", [](engine::WebRequest& r) { return r.error(); })
        .Property("responseCode", [](engine::WebRequest& r) { return static_cast<int64_t>(r.responseCode()); })
        .Property("downloadProgress", &engine::WebRequest::progress)
        .Property("result", &engine::WebRequest::result)
        .Property("url", [](engine::WebRequest& r) { return r.url(); })
        .Property("method", [](engine::WebRequest& r) { return r.method(); })
        .Property("text", &engine::WebRequest::text)
        .Property("bytes", [](engine::WebRequest& r) { return r.bytes(); })
        .Method("Abort", &engine::WebRequest::Abort);
}

static void BindHTTPTYPEEnum() {
    lua::Enum<HTTP_TYPE>("HTTP_TYPE").Value("GET", HTTP_TYPE::GET).Value("POST", HTTP_TYPE::POST);
}

// The constructor takes no arguments; a script fills in the fields afterwards on the shared
// object.
static void BindHttpInfoClass() {
    lua::Class<HttpInfo>("HttpInfo")
        .CtorFn([] { return std::make_shared<HttpInfo>(); })
        .Field("url", &HttpInfo::url)
        .Field("type", &HttpInfo::type)
        .Field("formData", &HttpInfo::formData)
        .Field("byteData", &HttpInfo::byteData)
        .Field("timeOut", &HttpInfo::timeOut)
        .Field("callbackDel", &HttpInfo::callbackDel);
}

// newInstance is a property whose getter calls SimpleHttp::newInstance() on every read, so a
// script should keep the result in a local and not read the property again for the same object.
// Function pointers carry no default arguments, so the value for an omitted last argument is given
// here: 10 for the two posts, 5 for HttpGet.
static void BindSimpleHttpClass() {
    lua::Class<SimpleHttp>("SimpleHttp")
        .Base<engine::MonoBehaviour>()
        .StaticProperty("newInstance", [] { return SimpleHttp::newInstance(); })
        .Static("HttpPost", &SimpleHttp::HttpPost, lua::Defaults(10.0f))
        .Static("HttpPostJson", &SimpleHttp::HttpPostJson, lua::Defaults(10.0f))
        .Method("StartHttp", &SimpleHttp::StartHttp)
        .Method("HttpGet", &SimpleHttp::HttpGet, lua::Defaults(5));
}

static void BindNetworkManagerClass() {
    lua::Class<NetworkManager>("NetworkManager")
        .Base<engine::MonoBehaviour>()
        .Singleton()
        .Method("IsInternetAvailable", &NetworkManager::IsInternetAvailable);
}

// Not static, unlike the functions above, because BindNet() calls it by the name built from the
// Net entry in NetModule.h. A new Bind function in this file takes effect once it is called here.
void BindNetClasses() {
    BindMemoryStreamClass();
    BindBinaryReaderClass();
    BindBinaryWriterClass();
    BindStreamBufferClass();
    BindStreamBufferPoolClass();
    BindNetworksSOCKSTATEnum();
    BindNetworkBaseClass();
    // Kept after BindNetworkBaseClass, so that the class it names as its base is already
    // registered.
    BindTcpNetworkClass();
    BindKcpNetworkClass();
    BindWebRequestResultEnum();
    BindWebRequestClass();
    BindHTTPTYPEEnum();
    BindHttpInfoClass();
    BindSimpleHttpClass();
    BindNetworkManagerClass();
}
