#!/bin/sh
# Lays out the machine folders of Trenova with their owners and modes:
#   machine-folders.sh DATA_DIR CONFIG_DIR TIPS_FILE [GROUP]
# Used by `cmake --install` and by the package's post-install script. Files
# already there (settings, connection store, databases) are kept; only their
# group and modes are put right. Without GROUP the folders keep their group
# (a staged install, which cannot hand them to a group of this machine).
set -eu
data=$1
conf=$2
tips=$3
group=${4:-}

# The modes below are set as root: a folder replaced by a link (the data
# directory used to be open to everyone) would hand them to its target.
for dir in "$data/debug" "$data/database" "$data/include" "$data/download" "$data/lock" "$conf"; do
  if [ -L "$dir" ]; then
    echo "$dir is a symbolic link; remove it and install again." >&2
    exit 1
  fi
done
# lock/ holds the embedded engine's lock files for the group's members.
mkdir -p "$data/debug" "$data/database" "$data/include" "$data/download" "$data/lock" "$conf"
# The tips of the day, unless the machine already has a set (a link there
# is left alone rather than written through).
if [ ! -e "$data/porady.dat" ] && [ ! -L "$data/porady.dat" ]; then
  cp "$tips" "$data/porady.dat"
fi

# The data directory belongs to the members of one group, not to every user
# of the machine: anyone else could plant links or FIFOs in it.
if [ -n "$group" ]; then
  # -h and the default -P: links met on the way are not followed.
  chgrp -R -h "$group" "$data"
  chown -h "root:$group" "$conf"
  if [ -e "$conf/database.conf" ] || [ -L "$conf/database.conf" ]; then
    chown -h "root:$group" "$conf/database.conf"
  fi
fi
# Group-writable content, nothing for others (chmod skips links when
# recursing); set-group-id folders, so new files join the group.
chmod -R g+rwX,o-rwx "$data"
chmod 2770 "$data" "$data/debug" "$data/database" "$data/include" "$data/download" "$data/lock"
# The connection store holds the password: written by root, read by the group.
chmod 2750 "$conf"
if [ -f "$conf/database.conf" ] && [ ! -L "$conf/database.conf" ]; then
  chmod 0640 "$conf/database.conf"
fi
