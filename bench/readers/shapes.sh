#!/usr/bin/env bash
# Writes the files the read benchmarks run on, into the current folder:
#   bench.user bench.allow bench.vfs   the cli bench's shape: names user0000000.. in no
#                                      sorted order, short records, CR LF ends
#   random.user random.allow           USERS users with random names in random order and
#                                      notes of 100-300 bytes, their allow entries
#   sorted.user                        the same records sorted by name
#   small.user                         the first SMALL users of random.user
#   deep.vfs                           MOUNTS mount lines, random paths 4-12 levels deep,
#                                      owned by users of random.user
#   bench.ftpd random.ftpd             definitions naming each shape's three files
# and prints one user and one virtual path of each shape for the commands to ask about.
set -euo pipefail
users=${USERS:-1000000}
allows=${ALLOW:-1000000}
mounts=${MOUNTS:-100000}
small=${SMALL:-10}
here=$(pwd)
mkdir -p data
for d in $(seq 0 199); do mkdir -p "data/disk$d"; done

awk -v n="$users" 'BEGIN {
  for (i = 0; i < n; i++)
    printf "user%07d:2:pw%05d:group%03d:1:0:0:0:0:0:%d:0:note:eng\r\n", (i * 7919) % 1000003, i % 99991, i % 200, i
}' > bench.user
awk -v n="$allows" -v u="$users" 'BEGIN {
  for (i = 0; i < n; i++)
    if (i % 100 == 0) printf "10.%d.%d.\r\n", int(i / 256) % 256, i % 256
    else printf "user%07d@192.%d.%d.%d\r\n", ((i % u) * 7919) % 1000003, int(i / 65536) % 256, int(i / 256) % 256, i % 256
}' > bench.allow
awk -v n="$mounts" -v here="$here" 'BEGIN {
  printf "%s/data/disk0|/|default|default|754|r\r\n", here
  for (i = 1; i < n; i++)
    printf "%s/data/disk%d|/dept%d/team%d/project%d|user%07d|group%03d|7%d4|%s\r\n", here, i % 200, i % 20, i % 230, i, (i * 7919) % 1000003, i % 200, i % 8, (i % 3 ? "r" : "n")
}' > bench.vfs

# Random names of 6-14 letters and digits; notes cut from one long random text at random
# places, so that the file is written quickly.
awk -v n="$users" 'BEGIN {
  srand(25)
  chars = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
  text = ""
  for (i = 0; i < 4096; i++) text = text substr(chars " .,", int(rand() * 65) + 1, 1)
  for (i = 0; i < n; i++) {
    len = 6 + int(rand() * 9); name = ""
    for (j = 0; j < len; j++) name = name substr(chars, int(rand() * 62) + 1, 1)
    note = substr(text, int(rand() * 3700) + 1, 100 + int(rand() * 201))
    printf "%s:%d:pw%d:grp%d:%d:0:0:0:0:0:%d:0:%s:eng\r\n", name, int(rand() * 7), int(rand() * 1e6), int(rand() * 500), rand() < 0.9, i, note
  }
}' > random.user
LC_ALL=C sort random.user > sorted.user
head -n "$small" random.user > small.user
awk -F: -v n="$allows" 'NR <= n { if (NR % 10000 == 0) printf "172.%d.%d.\r\n", int(NR / 256) % 256, NR % 256
  else printf "%s@10.%d.%d.%d\r\n", $1, int(NR / 65536) % 256, int(NR / 256) % 256, NR % 256 }' random.user > random.allow
awk -F: -v n="$mounts" -v here="$here" 'BEGIN { srand(24); printf "%s/data/disk0|/|default|default|754|r\r\n", here }
  NR < n {
    depth = 4 + int(rand() * 9); path = ""
    for (j = 0; j < depth; j++) path = path "/d" int(rand() * 40)
    printf "%s/data/disk%d|%s|%s|grp%d|7%d4|%s\r\n", here, NR % 200, path, $1, NR % 500, NR % 8, (NR % 3 ? "r" : "n")
  }' random.user > deep.vfs
printf '[FTPD]\r\nVFSFILE=bench.vfs\r\nUSRFILE=bench.user\r\nIPFILE=bench.allow\r\n' > bench.ftpd
printf '[FTPD]\r\nVFSFILE=deep.vfs\r\nUSRFILE=random.user\r\nIPFILE=random.allow\r\n' > random.ftpd
